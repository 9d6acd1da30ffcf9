#pragma once
// Templates and scenes are JSON documents. A template is one object; a scene is an array of
// root objects. An object:
//
//   {
//     "name": "Panel",            string, default "GameObject"
//     "active": true,             bool, default true
//     "tag": "Untagged",          string
//     "layer": 5,                 integer
//     "rect": true,               bool: a RectTransform; default: the parent's kind (roots: false)
//     "transform": {              fields of Transform / RectTransform, e.g.
//       "localPosition": [0, 0, 0], "localRotation": [0, 0, 90] (euler) or [x, y, z, w],
//       "localScale": [1, 1, 1], "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 0], "sizeDelta": [100, 100] },
//     "components": [ { "type": "Image", "enabled": true, "color": "#FF8800", ... } ],
//     "children": [ ...objects... ]
//   }
//
// Component fields are the registered ones of its type and of its bases; unknown keys are
// errors. A reference to an object or component is the object's path from the document's
// root: "" or "." is the root, "Panel/Button" walks child names; in a scene the first step
// names a root object. A component reference takes the component of the field's type on that
// object. References are resolved once the whole document has been read. An asset reference
// is the asset's path. Enums are names or numbers; colours "#RRGGBB", "#RRGGBBAA" or arrays.
//
// A malformed document logs one error, "<file>: <JSON pointer>: <what>", and yields nothing.
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class GameObject;
class Registry;

class DocumentReader {
public:
    // A detached object tree (no lifecycle has run); the caller owns it. nullptr if malformed.
    static GameObject* ReadObject(std::string_view text, const std::string& file, Registry& registry);
    // Detached root objects, in document order; false (and nothing made) if malformed.
    static bool ReadObjectList(std::string_view text, const std::string& file, Registry& registry,
                               std::vector<GameObject*>& roots);
};

}  // namespace kw

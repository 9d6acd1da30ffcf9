#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace kw {

// A text file (.txt, .tsv) loaded whole, as UTF-8 bytes.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace kw

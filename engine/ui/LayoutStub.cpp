/*
 * Empty bodies for the layout groups, the size fitter and the rebuilder, for a program that needs
 * these symbols but no layout: nothing is placed and each size query answers 0. It defines the
 * same members as the working sources, so a program can link only one of the two.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace kw {
void LayoutGroup::OnEnable() {}
void LayoutGroup::OnDisable() {}
// Nothing registers here, so callers that walk the list find no groups.
const std::vector<LayoutGroup*>& LayoutGroup::All() { static std::vector<LayoutGroup*> v; return v; }
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int) {}
void HorizontalOrVerticalLayoutGroup::SetLayout(int) {}
void GridLayoutGroup::CalculateLayoutInput(int) {}
void GridLayoutGroup::SetLayout(int) {}
void ContentSizeFitter::OnEnable() {}
void ContentSizeFitter::OnDisable() {}
const std::vector<ContentSizeFitter*>& ContentSizeFitter::All() { static std::vector<ContentSizeFitter*> v; return v; }
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform*) {}
void LayoutRebuilder::RebuildAll() {}
float LayoutRebuilder::GetMinSize(RectTransform*, int) { return 0; }
float LayoutRebuilder::GetPreferredSize(RectTransform*, int) { return 0; }
float LayoutRebuilder::GetFlexibleSize(RectTransform*, int) { return 0; }
}  // namespace kw

/*
 * Builds one report line, such as "items:12 [price]: message", omitting a zero row and an empty
 * column.
 */
#include "app/tool/ContentProblem.h"

namespace kindwater::tool {

std::string ContentProblem::ToString() const {
    std::string text = table;
    if (row > 0) text += ":" + std::to_string(row);
    if (!column.empty()) text += " [" + column + "]";
    return text + ": " + message;
}

}  // namespace kindwater::tool

#pragma once
#include <string>

namespace kindwater::tool {

// One thing wrong with the shipped content. For a table, row is the line number (from 1), or 0
// when the problem is about the table as a whole, and column the column's name; for a document
// (template, scene, bundle) row is 0 and column the JSON pointer or entry inside it.
struct ContentProblem {
    std::string table;
    int row = 0;
    std::string column;
    std::string message;

    std::string ToString() const;
};

}  // namespace kindwater::tool

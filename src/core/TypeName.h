/*
 * Turns a type's runtime name into its unqualified class name, worked out once per type.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace kindwater {

// The simple (unqualified) class name of T, e.g. "PopInfoSystem".
template <class T>
const std::string& SimpleTypeName() {
    static const std::string name = [] {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : typeid(T).name();
        // The demangler allocates with malloc; free also accepts the null of a failure.
        std::free(demangled);
        const auto lt = full.find('<');
        // Searching back from the first '<' skips template arguments: "a::B<c::D>" gives
        // "B<c::D>".
        const auto colon = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }();
    return name;
}

}  // namespace kindwater

#pragma once
#include <string>

namespace kindwater {

// Settings of the save store, from "Settings/Save.json" in the shipped assets.
class SaveSettings {
public:
    // The 32-character cipher key of every save file and cloud copy: the field "key", or the
    // environment variable KINDWATER_SAVE_KEY when set. Never logged.
    static std::string Key();
    static const char* DefaultKey();
    static constexpr size_t KeyLength = 32;
};

}  // namespace kindwater

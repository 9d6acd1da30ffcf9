#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/TextEngine.h"
#include "engine/ui/TextService.h"

namespace kw {

// Measures with the fonts that draw: the backend installs it as TextService::Current().
class SdlTextService final : public TextService {
public:
    explicit SdlTextService(std::shared_ptr<TextEngine> engine) : m_engine(std::move(engine)) {}
    Vec2 Measure(const TextStyle& style, std::string_view text, float wrapWidth) override;

private:
    std::shared_ptr<TextEngine> m_engine;
    // Layout asks for the same sizes every rebuild; a few thousand answers are remembered.
    std::unordered_map<std::string, Vec2> m_memo;
};

}  // namespace kw

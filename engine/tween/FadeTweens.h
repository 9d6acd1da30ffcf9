#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace kw {

// Fades by their everyday names: a canvas group's alpha, a graphic's colour alpha, a source's
// volume. A new fade of the same thing replaces a running one.
inline Tween DOFade(CanvasGroup* group, float end, float duration) {
    return TweenSystem::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, end, duration,
        TweenProperty::Alpha);
}

inline Tween DOFade(Graphic* graphic, float end, float duration) {
    return TweenSystem::To(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](float a) {
            Color c = graphic->color;
            c.a = a;
            graphic->color = c;
        },
        end, duration, TweenProperty::Alpha);
}

inline Tween DOFade(AudioSource* source, float end, float duration) {
    return TweenSystem::To(
        source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, end, duration,
        TweenProperty::Volume);
}

}  // namespace kw

/*
 * Checks the easing curves at known points, at both ends and for symmetry, then checks the lookup
 * of curves by name. The end and name tests loop up to Ease::Count, so a curve added before Count
 * is covered without an edit. The samples and the symmetric curves are listed by hand and need a
 * new row.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kw::Ease;
using kw::Easing;

struct Sample {
    Ease ease;
    float t;
    float expected;
};

TEST(EasingTest, CurvesAtSampledTimes) {
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. Back and
    // elastic curves overshoot, so results below 0 or above 1 are meant.
    const Sample samples[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.8f, 0.8f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (const auto& s : samples)
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-5f) << Easing::Name(s.ease) << " at " << s.t;
}

// A tween's first and last frames must land exactly on its start and end values.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        // A bare 2^(10(t - 1)) gives about 0.00098 at t = 0, which this tolerance rejects, so
        // exponential curves must land exactly on their ends.
        EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-6f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-6f) << Easing::Name(ease);
    }
}

TEST(EasingTest, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease curves[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutExpo,
                           Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    // Each t is below 0.5, so t and 1 - t fall in different halves: InOutQuad gives 0.02 at 0.1
    // and 0.98 at 0.9.
    for (Ease ease : curves)
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(Easing::Evaluate(ease, t) + Easing::Evaluate(ease, 1 - t), 1, 1e-5f)
                << Easing::Name(ease) << " at " << t;
}

TEST(EasingTest, NamesResolveInEitherSpellingAndRoundTrip) {
    EXPECT_EQ(Easing::FromName("OutExpo"), Ease::OutExpo);
    EXPECT_EQ(Easing::FromName("outexpo"), Ease::OutExpo);
    EXPECT_EQ(Easing::FromName("EaseInOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(Easing::FromName("easeInQuad"), Ease::InQuad);
    EXPECT_EQ(Easing::FromName("Linear"), Ease::Linear);
    // The whole name must match: a bare prefix, a cut-off name, an extra tail or a space inside
    // yields no value.
    for (const char* bad : {"", "Ease", "OutExp", "InOutQuadratic", "Out Expo"})
        EXPECT_FALSE(Easing::FromName(bad).has_value()) << bad;
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
    }
}

}  // namespace

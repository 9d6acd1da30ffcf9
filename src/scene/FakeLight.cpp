/*
 * Copies the fields to shader globals; repeating it each frame makes changed fields show.
 */
#include "src/scene/FakeLight.h"

#include "engine/assets/Shader.h"

namespace kindwater {

void FakeLight::Apply() const {
    kw::Shader::SetGlobalFloat("_shadowHight", shadowHight);
    kw::Shader::SetGlobalColor("_shadowColor", shadowColor);
    kw::Shader::SetGlobalVector("_shadowDir", shadowDir);
}

}  // namespace kindwater

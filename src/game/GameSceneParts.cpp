/*
 * Turns sprites and BurstLook values into the renderer and particle components the scene's
 * builders share; a burst is set up only when its template's function runs.
 */
#include "game/GameSceneParts.h"

#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

eng::SpriteRenderer* AddSprite(eng::GameObject& go, const eng::Sprite& s, const char* layer, int order) {
  auto* r = go.AddComponent<eng::SpriteRenderer>(s);
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return r;
}

eng::Template BurstTemplate(const std::string& name, BurstLook look) {
  return {name, [look](eng::GameObject& root) {
            auto* p = root.AddComponent<eng::ParticleBurst>();
            p->burstCount = look.count;
            p->playOnAwake = true;
            p->lifetime = look.lifetime;
            p->speedMin = look.speedMin;
            p->speedMax = look.speedMax;
            // Sizes span 70 to 100 percent of the look's size: 0.2 gives 0.14 to 0.2.
            p->sizeMin = look.size * 0.7f;
            p->sizeMax = look.size;
            p->endSizeFactor = 0.3f;
            p->startColor = look.start;
            p->endColor = look.end;
            p->gravity = look.gravity;
            p->boxSize = look.box;
            p->sortingLayerName = "UI";
            p->sortingOrder = kEffectOrder;
            // An empty sprite leaves the component's own picture in place.
            if (look.sprite) p->sprite = look.sprite;
            root.transform().SetLocalEulerAngles(look.euler);
            // Turned off last, once every setting is in.
            if (look.hidden) root.SetActive(false);
          }};
}

}  // namespace game

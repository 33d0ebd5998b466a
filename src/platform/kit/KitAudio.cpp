#include "platform/kit/KitAudio.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace ql {

void KitAudio::playAt(GameObject& where, std::string_view clip, float volume) {
  if (clip.empty() || !where.activeInHierarchy()) return;
  AudioSource* s = where.getComponent<AudioSource>();
  if (!s) {
    s = where.addComponent<AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 1.0f;
  }
  s->PlayOneShot(std::string(clip), volume);
}

}  // namespace ql

/*
 * Plays clips through OpenAL by lending a small pool of OpenAL sources to whatever is sounding. A
 * SourceId is only an entry in a map; start() fetches the clip's buffer, takes a pooled source and
 * sets its gain, pitch and position before playing it. Changes to listener, mix or settings are
 * pushed to the live voices by apply(). update() has to run regularly, because it returns finished
 * voices to the pool and then deletes the buffers of clips nobody holds. Methods that call OpenAL
 * bind their own context first.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // loopback rendering: the desktop's OpenAL Soft only
#endif

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>

#include "platform/audio/AudioMath.h"

namespace ql {

namespace {

// OpenAL Soft mixes 256 mono sources by default; keep a margin for the library itself.
constexpr int kMaxVoices = 224;
constexpr std::size_t kMaxShotsPerSource = 8;
// Longest single render request, about 6 s at 48 kHz; tests render much less.
constexpr int kMaxRenderFrames = 1 << 18;

// The listener frame has z ahead; OpenAL's listener looks down -z with x to the right.
void toAl(Vec3 v, ALfloat out[3]) {
  // Only the depth axis is mirrored: (1, 2, 3) becomes (1, 2, -3).
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// One sounding clip. An al of 0 means it holds no OpenAL source. The shared clip pointer keeps the
// clip alive while it sounds, which also keeps pruneBuffers() from deleting its buffer.
struct Voice {
  ALuint al = 0;
  std::shared_ptr<const AudioClip> clip;
  float scale = 1.0f;
};

// The settings are kept here because a voice comes and goes, and each new one has to be given them
// again.
struct Source {
  SourceSettings settings;
  Voice main;
  bool paused = false;
  std::vector<Voice> shots;
};

// Holds the clip weakly, so the cache itself does not keep clips alive and pruneBuffers() can tell
// when the last owner is gone.
struct Buffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint al = 0;
};

}  // namespace

// Owns the device, the context and all OpenAL names made in it. The functions that open a backend
// fill it step by step and simply drop it on failure, so the destructor has to cope with a missing
// device or context.
struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int sampleRate = 0;
#ifdef __EMSCRIPTEN__
  void (*renderSamples)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
#else
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif
  AudioLogFn log;

  std::map<SourceId, Source> sources;
  SourceId next = 1;
  // OpenAL sources that no voice holds at present. alCount counts all that were generated, so the
  // difference between the two is the number in use.
  std::vector<ALuint> freeAl;
  int alCount = 0;
  // Uploaded samples by clip serial, so a clip played many times is uploaded once and shared by
  // its voices.
  std::unordered_map<std::uint64_t, Buffer> buffers;
  ListenerState listener;
  MixSettings mix;
  bool warnedVoices = false;
  bool warnedBuffer = false;

  ~Impl() {
    if (context) {
      // The deletes below act on the current context, which may belong to another backend. Voices
      // go first, because OpenAL refuses to delete a buffer that is still attached to a source;
      // the context goes before its device.
      bind();
      for (auto& [id, s] : sources) {
        releaseVoice(s.main);
        for (Voice& v : s.shots) releaseVoice(v);
      }
      if (!freeAl.empty()) alDeleteSources(static_cast<ALsizei>(freeAl.size()), freeAl.data());
      for (auto& [serial, b] : buffers) alDeleteBuffers(1, &b.al);
      // A context should not be current when it is destroyed. Another live backend makes its own
      // current again at its next bind().
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  void say(const std::string& line) const {
    if (log) log(line);
  }

  // Two devices may live side by side (tests); OpenAL calls go to the current context.
  void bind() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  Source* find(SourceId id) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }
  const Source* find(SourceId id) const {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }

  // Hands out an idle source if there is one, else generates a new one up to kMaxVoices. Returns 0
  // when neither works, and the caller then drops the sound. The log line is written once per
  // backend, not once per dropped sound.
  ALuint acquire() {
    if (!freeAl.empty()) {
      ALuint al = freeAl.back();
      freeAl.pop_back();
      return al;
    }
    if (alCount < kMaxVoices) {
      // Clears any older error, so that the check below judges alGenSources alone.
      alGetError();
      ALuint al = 0;
      alGenSources(1, &al);
      if (alGetError() == AL_NO_ERROR) {
        ++alCount;
        return al;
      }
    }
    if (!warnedVoices) {
      say("audio: every voice is in use (" + std::to_string(alCount) +
          "), sounds are dropped until one ends");
      warnedVoices = true;
    }
    return 0;
  }

  // Gives the OpenAL source back to the pool and forgets the clip. Detaching the buffer matters as
  // much as stopping: an attached buffer could not be deleted later. On a voice that holds no
  // source it only clears the fields, so calling it twice does no harm.
  void releaseVoice(Voice& v) {
    if (v.al != 0) {
      alSourceStop(v.al);
      alSourcei(v.al, AL_BUFFER, 0);
      freeAl.push_back(v.al);
    }
    v.al = 0;
    v.clip.reset();
  }

  // Returns the clip's buffer, uploading the samples on first use. Gives 0 for an empty clip, one
  // too long, or a failed upload.
  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip->serial());
    if (it != buffers.end()) return it->second.al;
    auto samples = clip->samples();
    // A sample takes two bytes and the byte count must fit in an int, so the limit is half of
    // INT_MAX samples.
    if (samples.empty() || samples.size() > INT_MAX / 2) return 0;
    alGetError();
    ALuint al = 0;
    alGenBuffers(1, &al);
    if (alGetError() == AL_NO_ERROR) {
      alBufferData(al, AL_FORMAT_MONO16, samples.data(),
                   static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
      if (alGetError() == AL_NO_ERROR) {
        // Stored only after the upload worked, so a clip that failed is tried again on its next
        // play, though the warning is not repeated.
        buffers[clip->serial()] = {clip, al};
        return al;
      }
      alDeleteBuffers(1, &al);
    }
    if (!warnedBuffer) {
      say("audio: could not upload clip '" + clip->name() + "', it plays silently");
      warnedBuffer = true;
    }
    return 0;
  }

  // Pushes everything that can change during playback to one voice. Position and velocity are
  // first turned into the listener's frame, and the gain already includes distance and mix, so any
  // change of listener, mix or settings has to come through here again.
  void apply(const Voice& v, const SourceSettings& s, bool loop) const {
    if (v.al == 0) return;
    ALfloat pos[3], vel[3];
    toAl(listenerLocalPosition(s, listener), pos);
    toAl(listenerLocalVelocity(s, listener), vel);
    alSourcef(v.al, AL_GAIN, voiceGain(s, mix, listener, v.scale));
    alSourcef(v.al, AL_PITCH, s.pitch);
    alSourcefv(v.al, AL_POSITION, pos);
    alSourcefv(v.al, AL_VELOCITY, vel);
    alSourcei(v.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void applyAll() const {
    for (const auto& [id, s] : sources) {
      apply(s.main, s.settings, s.settings.loop);
      for (const Voice& v : s.shots) apply(v, s.settings, false);
    }
  }

  // Starts clip on a fresh pooled source; false when no voice or buffer could be had.
  bool start(Voice& v, std::shared_ptr<const AudioClip> clip, float scale, const SourceSettings& s,
             bool loop) {
    // The buffer comes first, so a clip that cannot be uploaded takes no source from the pool.
    ALuint buffer = bufferFor(clip);
    if (buffer == 0) return false;
    // A voice that still holds a source reuses it, which makes a repeated play() restart the clip
    // instead of using up a second source.
    if (v.al == 0) v.al = acquire();
    if (v.al == 0) return false;
    v.clip = std::move(clip);
    v.scale = scale;
    // OpenAL rejects a new buffer on a source that is playing or paused, so stop it first.
    alSourceStop(v.al);
    alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
    // Attenuation is ours (voiceGain); OpenAL only pans and shifts.
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.al, AL_ROLLOFF_FACTOR, 0.0f);
    // Set before playing, or the first samples could be mixed with the gain and position of the
    // voice that had this source before.
    apply(v, s, loop);
    alSourcePlay(v.al);
    return true;
  }

  static ALint state(const Voice& v) {
    // A voice without a source counts as stopped, so callers need no test of their own.
    if (v.al == 0) return AL_STOPPED;
    ALint st = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &st);
    return st;
  }

  // Deletes the buffers of clips that no longer exist. A voice shares ownership of its clip and
  // detaches the buffer before letting go, so an expired clip means that no voice is using the
  // buffer.
  void pruneBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.al);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool createContext(const ALCint* attrs, std::string* whyNot) {
    context = alcCreateContext(device, attrs);
    // A context that was created but could not be made current stays in the field, and the
    // destructor destroys it.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
      if (whyNot) *whyNot = "could not create an OpenAL context";
      return false;
    }
    // The OpenAL listener stays at the origin at rest, looking down -z with y up. The game's
    // listener never moves it; its motion is already contained in the relative positions and
    // velocities that apply() sends.
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(1.0f);
    // With no distance model OpenAL leaves the gain alone, so distance is not counted twice.
    alDistanceModel(AL_NONE);
    return true;
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDefault(AudioLogFn log, std::string* whyNot) {
  auto impl = std::make_unique<Impl>();
  impl->log = std::move(log);
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    if (whyNot) *whyNot = "no default output device";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  const ALCint attrs[] = {ALC_MONO_SOURCES, 256, 0};
#else
  // The mix is made to stay under full scale; OpenAL Soft's limiter catches what a crowd of
  // voices might still push over, rather than letting it clip.
  const ALCint attrs[] = {ALC_MONO_SOURCES, 256, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#endif
  // Dropping impl here closes the device through its destructor.
  if (!impl->createContext(attrs, whyNot)) return nullptr;
  ALCint rate = 0;
  // The device chooses the rate here, so it is read back rather than assumed.
  alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &rate);
  impl->sampleRate = rate;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, AudioLogFn log,
                                                           std::string* whyNot) {
#ifdef __EMSCRIPTEN__
  (void)sampleRate;
  (void)log;
  if (whyNot) *whyNot = "the browser's OpenAL has no loopback device";
  return nullptr;
#else
  // Extension, entry points and format are each tested before use, and each failure gives its own
  // reason in whyNot.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    if (whyNot) *whyNot = "OpenAL has no ALC_SOFT_loopback";
    return nullptr;
  }
  auto openFn =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supportedFn = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto renderFn =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openFn || !supportedFn || !renderFn) {
    if (whyNot) *whyNot = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->log = std::move(log);
  impl->loopback = true;
  impl->renderSamples = renderFn;
  impl->device = openFn(nullptr);
  if (!impl->device) {
    if (whyNot) *whyNot = "could not open the loopback device";
    return nullptr;
  }
  if (supportedFn(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    if (whyNot) *whyNot = "loopback cannot render stereo float at " + std::to_string(sampleRate);
    return nullptr;
  }
  // No HRTF and no limiter: tests measure the plain mix.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          ALC_MONO_SOURCES,
                          256,
                          0};
  if (!impl->createContext(attrs, whyNot)) return nullptr;
  impl->sampleRate = sampleRate;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
#endif
}

std::string_view OpenAlBackend::name() const { return impl_->loopback ? "openal-loopback" : "openal"; }

// Only makes a map entry. An OpenAL source is taken when something plays, so idle sources cost no
// voice.
SourceId OpenAlBackend::createSource() {
  SourceId id = impl_->next++;
  impl_->sources[id];
  return id;
}

void OpenAlBackend::destroySource(SourceId id) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->bind();
  impl_->releaseVoice(s->main);
  for (Voice& v : s->shots) impl_->releaseVoice(v);
  impl_->sources.erase(id);
}

void OpenAlBackend::setSource(SourceId id, const SourceSettings& settings) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->bind();
  // A new clip silences the old one and frees its voice without starting the new one; that needs
  // play(). With the same clip the voice sounds on and just takes the new settings.
  if (s->main.al != 0 && s->main.clip != settings.clip) impl_->releaseVoice(s->main);
  s->settings = settings;
  impl_->apply(s->main, s->settings, s->settings.loop);
  for (const Voice& v : s->shots) impl_->apply(v, s->settings, false);
}

void OpenAlBackend::play(SourceId id) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->bind();
  s->paused = false;
  // Playing a source that has no clip silences its own voice but leaves its one-shots alone.
  if (!s->settings.clip) {
    impl_->releaseVoice(s->main);
    return;
  }
  if (!impl_->start(s->main, s->settings.clip, 1.0f, s->settings, s->settings.loop))
    impl_->releaseVoice(s->main);
}

void OpenAlBackend::playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  Source* s = impl_->find(id);
  if (!s || !clip) return;
  impl_->bind();
  // A rapid-fire weapon would otherwise take every voice; the oldest shot has faded most.
  if (s->shots.size() >= kMaxShotsPerSource) {
    impl_->releaseVoice(s->shots.front());
    s->shots.erase(s->shots.begin());
  }
  Voice v;
  // OpenAL gains may not be negative, so a negative scale becomes silence. The voice joins the
  // list only once it has started.
  if (impl_->start(v, std::move(clip), std::max(0.0f, volumeScale), s->settings, false))
    s->shots.push_back(std::move(v));
  else
    impl_->releaseVoice(v);
}

void OpenAlBackend::stop(SourceId id) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->bind();
  s->paused = false;
  impl_->releaseVoice(s->main);
  for (Voice& v : s->shots) impl_->releaseVoice(v);
  s->shots.clear();
}

void OpenAlBackend::pause(SourceId id) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->bind();
  s->paused = true;
  // Voices that have already ended are left as stopped, so update() can still collect them.
  if (Impl::state(s->main) == AL_PLAYING) alSourcePause(s->main.al);
  for (const Voice& v : s->shots)
    if (Impl::state(v) == AL_PLAYING) alSourcePause(v.al);
}

void OpenAlBackend::unpause(SourceId id) {
  Source* s = impl_->find(id);
  if (!s || !s->paused) return;
  impl_->bind();
  s->paused = false;
  // Only paused voices are resumed. Calling alSourcePlay on one that had ended would play it again
  // from the beginning.
  if (Impl::state(s->main) == AL_PAUSED) alSourcePlay(s->main.al);
  for (const Voice& v : s->shots)
    if (Impl::state(v) == AL_PAUSED) alSourcePlay(v.al);
}

bool OpenAlBackend::isPlaying(SourceId id) const {
  const Source* s = impl_->find(id);
  if (!s || s->main.al == 0) return false;
  impl_->bind();
  return Impl::state(s->main) == AL_PLAYING;
}

int OpenAlBackend::oneShotCount(SourceId id) const {
  const Source* s = impl_->find(id);
  if (!s) return 0;
  impl_->bind();
  // Shots that have ended stay in the list until the next update(), so they are filtered out here
  // by state instead of taking the list's size.
  return static_cast<int>(std::count_if(s->shots.begin(), s->shots.end(), [](const Voice& v) {
    ALint st = Impl::state(v);
    return st == AL_PLAYING || st == AL_PAUSED;
  }));
}

void OpenAlBackend::setListener(const ListenerState& listener) {
  impl_->bind();
  impl_->listener = listener;
  // Applied at once, so the voices do not wait for the next update() to move.
  impl_->applyAll();
}

void OpenAlBackend::setMix(const MixSettings& mix) {
  impl_->bind();
  impl_->mix = mix;
  impl_->applyAll();
}

// The frame time is unused: OpenAL runs its voices on its own clock, and this only looks at which
// have ended. Without this call finished voices would keep their sources until the pool ran dry.
void OpenAlBackend::update(float) {
  impl_->bind();
  for (auto& [id, s] : impl_->sources) {
    if (s.main.al != 0 && Impl::state(s.main) == AL_STOPPED) impl_->releaseVoice(s.main);
    for (Voice& v : s.shots)
      if (Impl::state(v) == AL_STOPPED) impl_->releaseVoice(v);
    // releaseVoice() has set al to 0 on the shots that ended, which marks them for removal here.
    std::erase_if(s.shots, [](const Voice& v) { return v.al == 0; });
  }
  impl_->applyAll();
  // Comes after the releases above, which may have dropped the last hold on a clip.
  impl_->pruneBuffers();
}

std::vector<float> OpenAlBackend::render(int frames) {
  if (!impl_->loopback || frames <= 0) return {};
  // A longer request is cut short, so the caller should go by the size of the result.
  frames = std::min(frames, kMaxRenderFrames);
  impl_->bind();
  // Stereo samples lie interleaved, two floats a frame: 480 frames give 960 floats.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  impl_->renderSamples(impl_->device, out.data(), frames);
  return out;
}

bool OpenAlBackend::canRender() const { return impl_->loopback; }

int OpenAlBackend::outputSampleRate() const { return impl_->sampleRate; }

int OpenAlBackend::activeVoices() const { return impl_->alCount - static_cast<int>(impl_->freeAl.size()); }

}  // namespace ql

// The OpenAL functions the sound backend calls, each forwarding to OpenAL Soft's library, which is
// loaded by the first of them that runs: a headless run opens no sound device, so it never maps
// the library. Without it every function returns OpenAL's failure value (no device, no context),
// and the game plays silent as it does without a sound device. The browser build links its own
// OpenAL and leaves this file out.
#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

namespace {

void* library() {
  static void* const handle = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

void* symbol(const char* name) {
  void* lib = library();
  return lib ? dlsym(lib, name) : nullptr;
}

}  // namespace

// Each forwarder looks its function up once; `fallback` is what it gives without the library.
#define QL_AL_FORWARD(Ret, fallback, name, params, args)                       \
  extern "C" Ret name params {                                                 \
    static const auto real = reinterpret_cast<decltype(&name)>(symbol(#name)); \
    if (!real) return fallback;                                                \
    return real args;                                                          \
  }

QL_AL_FORWARD(ALCdevice*, nullptr, alcOpenDevice, (const ALCchar* devicename), (devicename))
QL_AL_FORWARD(ALCboolean, ALC_FALSE, alcCloseDevice, (ALCdevice * device), (device))
QL_AL_FORWARD(ALCcontext*, nullptr, alcCreateContext, (ALCdevice * device, const ALCint* attrlist),
              (device, attrlist))
QL_AL_FORWARD(void, void(), alcDestroyContext, (ALCcontext * context), (context))
QL_AL_FORWARD(ALCboolean, ALC_FALSE, alcMakeContextCurrent, (ALCcontext * context), (context))
QL_AL_FORWARD(ALCcontext*, nullptr, alcGetCurrentContext, (void), ())
QL_AL_FORWARD(void, void(), alcGetIntegerv,
              (ALCdevice * device, ALCenum param, ALCsizei size, ALCint* values),
              (device, param, size, values))
QL_AL_FORWARD(ALCboolean, ALC_FALSE, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* extname),
              (device, extname))
QL_AL_FORWARD(void*, nullptr, alcGetProcAddress, (ALCdevice * device, const ALCchar* funcname),
              (device, funcname))
QL_AL_FORWARD(ALenum, AL_INVALID_OPERATION, alGetError, (void), ())
QL_AL_FORWARD(void, void(), alDistanceModel, (ALenum distanceModel), (distanceModel))
QL_AL_FORWARD(void, void(), alDopplerFactor, (ALfloat value), (value))
QL_AL_FORWARD(void, void(), alListener3f, (ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
              (param, value1, value2, value3))
QL_AL_FORWARD(void, void(), alListenerfv, (ALenum param, const ALfloat* values), (param, values))
QL_AL_FORWARD(void, void(), alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
QL_AL_FORWARD(void, void(), alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
QL_AL_FORWARD(void, void(), alBufferData,
              (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
              (buffer, format, data, size, freq))
QL_AL_FORWARD(void, void(), alGenSources, (ALsizei n, ALuint* sources), (n, sources))
QL_AL_FORWARD(void, void(), alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
QL_AL_FORWARD(void, void(), alSourcePlay, (ALuint source), (source))
QL_AL_FORWARD(void, void(), alSourcePause, (ALuint source), (source))
QL_AL_FORWARD(void, void(), alSourceStop, (ALuint source), (source))
QL_AL_FORWARD(void, void(), alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
QL_AL_FORWARD(void, void(), alSourcefv, (ALuint source, ALenum param, const ALfloat* values),
              (source, param, values))
QL_AL_FORWARD(void, void(), alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
QL_AL_FORWARD(void, void(), alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))

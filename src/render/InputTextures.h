#pragma once
// The textures kernels read the host's input images through, and the three
// constant 1 x 1 textures (black, white, transparent) that stand in for
// inputs that are not connected. An input's texture is kept while the host
// hands over the same buffer at the same size: device memory is wrapped
// without a copy ("zero-copy"), host memory is copied into an array that is
// refreshed at every render.

#include <map>
#include <mutex>
#include <string>

#include "gpu/Runtime.h"
#include "render/DeviceImages.h"
#include "render/DeviceObjects.h"
#include "render/KernelArguments.h"

namespace vitrel {

struct TextureCache {
    DeviceArray array;  // none for a zero-copy texture
    DeviceTexture textureObject;
    const void* sourcePointer = nullptr;
    int width = 0;
    int height = 0;
    std::string platform = "cuda";
    bool isLinear = false;  // a zero-copy pitch-2D texture over the host's own memory
};

class InputTextures {
public:
    // The texture of input `name` for this render's image, made, refreshed or
    // remade as needed; 0 when it cannot be made.
    TextureHandle textureFor(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image);

    bool createTexture(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image);
    bool updateTextureData(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image);

    bool defaultTexturesExist();
    bool createDefaultTextures(gpu::Runtime& runtime, int width, int height);
    // Mode 1 black, 2 white, 3 transparent; 0 for any other mode.
    TextureHandle getDefaultTexture(int mode);

    // Releases every input and default texture.
    void cleanupTextures();

    // True when input `name` has a zero-copy texture over the host's memory.
    bool isZeroCopy(const std::string& name);

private:
    // Zero-copy needs device memory whose rows lie upward at a positive pitch.
    static bool canWrap(const ImageBuffer& image);

    std::mutex textureLock;
    std::map<std::string, TextureCache> textureCache;
    TextureCache black;
    TextureCache white;
    TextureCache transparent;
    bool defaultTexturesCreated = false;
};

}  // namespace vitrel

#pragma once
// Textures by file name, decoded once and shared by every sprite that shows them.
// Pictures that no sprite holds any more stay for a later screen up to a
// budget; past it the ones asked for longest ago are dropped, so that a long
// session does not end up holding every picture of the game.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    // Runs a job on some other thread, some time later.
    using JobRunner = std::function<void(std::function<void()>)>;

    // Loads the asset on first use; nothing (and a missing report) when it
    // cannot be read or decoded. A failed name is remembered: it is neither
    // read nor reported again until clear(). While decoding elsewhere, the
    // texture comes back pending (its size read from the file's header)
    // and a picture damaged past its header is reported when it is found.
    TexturePtr get(std::string_view name);
    // The picture under `key`, made by `make` on first use. A key that `make`
    // failed for gives nothing, without calling it again, until clear();
    // `make` reports its own failure.
    TexturePtr getOrMake(std::string_view key, const std::function<std::optional<Image>()>& make);
    // The same for a picture that `make` reads from a set made for a larger
    // frame: it also says the texels a point spans.
    struct ScaledImage {
        Image image;
        float scale = 1;
    };
    TexturePtr getOrMakeScaled(std::string_view key,
                               const std::function<std::optional<ScaledImage>()>& make);
    // Registers a picture made in memory (a downloaded icon, a render target).
    TexturePtr put(const std::string& name, Image image, float scale = 1);
    bool contains(std::string_view name) const;
    // Drops every texture that no sprite holds any more; failures are kept.
    void releaseUnused();
    // Bytes of pixels that textures no sprite holds may keep between them
    // (32 MiB unless set). Pictures put in from memory are never dropped by
    // it, as they could not be made again.
    void setUnusedBudget(size_t bytes);
    size_t unusedBytes() const;
    // Drops pictures that no sprite holds past the budget, the longest
    // unasked first, at most `mostBytes` of them; true while more are past
    // it. A frame loop calls it in the frames after a screen has gone, so
    // that its pictures are freed a few frames at a time rather than all in
    // the frame that builds the next screen.
    bool trimUnusedSome(size_t mostBytes) { return trimUnused(nullptr, mostBytes); }
    // Forgets every texture and failure, and bumps the generation.
    void clear();

    // Where get() decodes: at once when `run` is empty (the default, which
    // keeps headless runs and tests on the virtual clock exact), else on
    // `run`'s threads, so that building a screen does not hold up the frame.
    // Changing it finishes the decodes under way first.
    void decodeElsewhere(JobRunner run);
    // Takes in the pictures decoded since the last call and reports the
    // failed ones; the frame loop calls it once a frame.
    void deliverDecoded();
    // Waits for every pending decode, then delivers them.
    void finishDecodes();
    // Counts the decodes asked for so far: decodedThrough(mark) is true once
    // every texture asked for up to that mark has arrived or been released.
    uint64_t decodeMark() const { return decodesAsked_; }
    bool decodedThrough(uint64_t mark) const;
    size_t decodesPending() const { return decoding_.size(); }
    size_t size() const { return textures_.size(); }
    // What is kept beside the cache for its life (parsed effect files) is
    // dropped when this changes.
    uint64_t generation() const { return generation_; }

  private:
    struct Entry {
        TexturePtr texture;
        // When it was last asked for, on the cache's own count.
        uint64_t asked = 0;
        // Read from a file or made by a maker, so it can be had again.
        bool remade = false;
    };

    TexturePtr startDecode(std::string_view name, PngSize size, std::vector<uint8_t> bytes,
                           float scale);
    TexturePtr insert(const std::string& name, TexturePtr texture, bool remade);
    TexturePtr asked(Entry& entry);
    // Drops unheld textures that can be made again, longest unasked first,
    // until they fit the budget or `mostBytes` have gone; `keep` is never dropped.
    // Returns whether they are still past it.
    bool trimUnused(const Texture* keep, size_t mostBytes = SIZE_MAX);

    // A decode under way, in the order asked for.
    struct Decoding {
        uint64_t mark;
        std::string name;
        std::weak_ptr<Texture> texture;
        std::shared_ptr<PendingPixels> pixels;
    };

    std::map<std::string, Entry, std::less<>> textures_;
    uint64_t asks_ = 0;
    size_t unusedBudget_ = size_t(32) << 20;
    std::set<std::string, std::less<>> failed_;
    uint64_t generation_ = 0;
    JobRunner runJob_;
    std::vector<Decoding> decoding_;
    uint64_t decodesAsked_ = 0;
};

TextureCache& textureCache();

// A picture file's bytes and the texels a point spans in it: from the set made
// for the frame's pixel scale (pictureSetFor) where that set has the file,
// else the 1x picture. Nothing, and one missing report, when it cannot be read.
struct PictureFile {
    std::vector<uint8_t> bytes;
    float scale = 1;
};
std::optional<PictureFile> readPictureFile(std::string_view name);

// Sets the pixel scale of a running game. The pictures no sprite holds are
// dropped when a larger picture set is wanted than before, or when
// `setsGrew` says that files of the wanted set have just arrived, so that
// they are read again from it; held ones stay as they are until let go.
void followPixelScale(float scale, bool setsGrew = false);

}  // namespace engine

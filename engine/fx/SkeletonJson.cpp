#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <set>

#include "engine/base/Utf8.h"
#include "engine/fx/PropertyList.h"
#include "engine/fx/SkeletonData.h"

// Reading choices where the file form leaves room:
// - Numbers are read from their text; one that is not a finite number within
//   ±1e6 (1e400, 300 digits) makes the whole file unreadable rather than
//   becoming infinity somewhere in a transform.
// - The skins' form (object up to 3.7, array from 3.8) is taken from the JSON
//   itself, which agrees with `skeleton.spine` for every exported file and
//   still reads a file whose version line is missing. Only the default skin
//   (or the first, when none is called "default") is used.
// - Rotation keys read `value` from 4.0 on and `angle` before, each falling
//   back to the other. Bezier curves are read as linear.
// - Keys for a bone or slot that does not exist are skipped; a slot or a
//   parent that names a missing bone makes the whole file unreadable.
// - Attachments other than regions (meshes, clipping, paths…) are not drawn;
//   they and the other parts listed in SkeletonData.h as not read are named
//   in `unsupported`, for the loader to report.

namespace engine {
namespace {

// The parsed document may take this much, beside the file: a real export
// takes two to three times its size (a 16 MiB file 40 MiB), while a file
// dense with tiny values (`[0,0,0,…`) would take eight (a 16 MiB file of
// them cost 300 MB). Past it the file is refused.
constexpr size_t kMaxDocumentBytes = 48u << 20;

// Hands out memory to the parsed document until the budget is spent, then
// fails as memory running out does; the parse catches it.
class BudgetAllocator {
  public:
    [[maybe_unused]] static const bool kNeedFree = true;
    explicit BudgetAllocator(size_t budget = kMaxDocumentBytes) : left_(budget) {}
    void* Malloc(size_t size) {
        if (size == 0) return nullptr;
        spend(size);
        return std::malloc(size);
    }
    void* Realloc(void* original, size_t originalSize, size_t newSize) {
        if (newSize == 0) {
            std::free(original);
            return nullptr;
        }
        if (newSize > originalSize) spend(newSize - originalSize);
        void* grown = std::realloc(original, newSize);
        if (!grown) throw std::bad_alloc();
        return grown;
    }
    static void Free(void* p) { std::free(p); }
    size_t spent(size_t budget) const { return budget - left_; }

  private:
    void spend(size_t size) {
        if (size > left_) throw std::bad_alloc();
        left_ -= size;
    }
    size_t left_;
};

using DocumentPool = rapidjson::MemoryPoolAllocator<BudgetAllocator>;
using BoundedDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, DocumentPool, BudgetAllocator>;

using Json = rapidjson::GenericValue<rapidjson::UTF8<>, DocumentPool>;

constexpr double kNumberLimit = 1e6;
constexpr size_t kMaxBones = 1000, kMaxSlots = 1000, kMaxAttachments = 10000;
constexpr size_t kMaxKeys = 200000;
constexpr size_t kMaxAnimations = 1000;

// Also gives null when `obj` is not an object, so callers need no check of their own first. The
// result points into the document and lives no longer than it.
const Json* member(const Json& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// `v` must be a string; callers test IsString first or pass a member name. The view borrows the
// document's memory.
std::string_view textOf(const Json& v) {
    return {v.GetString(), v.GetStringLength()};
}

// Set by number() when a value is out of range; the parse then fails. Only
// ever touched inside one parse on one thread.
thread_local bool tDamaged = false;

float number(const Json& obj, const char* key, float fallback) {
    const Json* v = member(obj, key);
    if (!v || v->IsNull()) return fallback;
    // The parser delivers numbers as strings, so 12 and "12" read alike. A value of another type,
    // such as true or an array, counts as damage; a missing or null one does not.
    auto n = v->IsString() ? parseFiniteNumber(textOf(*v), kNumberLimit) : std::nullopt;
    if (!n) {
        tDamaged = true;
        // The fallback lets the caller carry on without a check, since the flag already dooms the
        // parse.
        return fallback;
    }
    return float(*n);
}

// An unquoted number is returned as its text too, because the parser stores numbers as strings.
std::string text(const Json& obj, const char* key, std::string_view fallback = {}) {
    const Json* v = member(obj, key);
    return v && v->IsString() ? std::string(textOf(*v)) : std::string(fallback);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB"; white for anything else.
ColorF color(const Json& obj, const char* key) {
    std::string hex = text(obj, key);
    if (hex.size() != 8 && hex.size() != 6) return {};
    // Alpha starts at 1 and stays so in the six-digit form: "FF8000" gives 1, about 0.502, 0 and
    // 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return {};
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

BlendMode blendMode(std::string_view name) {
    // Multiply and screen have no counterpart in our renderer: drawn normally.
    return name == "additive" ? BlendMode::Additive : BlendMode::Normal;
}

CurveKind curve(const Json& key) {
    const Json* c = member(key, "curve");
    return c && c->IsString() && textOf(*c) == "stepped" ? CurveKind::Stepped : CurveKind::Linear;
}

void readVersion(const Json& root, SkeletonData& out) {
    const Json* skeleton = member(root, "skeleton");
    // "3.8.99" gives 3 and 8. A missing version gives 0 and 0, which selects the rules used before
    // 4.0: `angle` first and the shorter turn.
    std::string v = skeleton ? text(*skeleton, "spine") : std::string();
    char* end = nullptr;
    long major = std::strtol(v.c_str(), &end, 10);
    long minor = end && *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
    // Clamping also keeps the conversion from long to int in range.
    out.versionMajor = int(std::clamp(major, 0L, 100L));
    out.versionMinor = int(std::clamp(minor, 0L, 100L));
}

bool readBones(const Json& root, float scale, SkeletonData& out) {
    const Json* bones = member(root, "bones");
    if (!bones) return true;
    if (!bones->IsArray() || bones->Size() > kMaxBones) return false;
    for (const Json& b : bones->GetArray()) {
        if (!b.IsObject()) return false;
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) return false;
        if (const Json* parent = member(b, "parent")) {
            if (!parent->IsString()) return false;
            // Searches only the bones stored so far, so a parent's index is below its child's, and
            // a bone cannot be its own ancestor. Skeleton::updateWorldTransforms needs this order
            // for its single pass. A bone without a parent keeps -1 and is a root.
            bone.parent = out.findBone(textOf(*parent));
            if (bone.parent < 0) return false;
        }
        // Only lengths and positions take `scale`; angles and scale factors do not depend on the
        // unit.
        bone.length = number(b, "length", 0) * scale;
        bone.x = number(b, "x", 0) * scale;
        bone.y = number(b, "y", 0) * scale;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        bone.shearX = number(b, "shearX", 0);
        bone.shearY = number(b, "shearY", 0);
        out.bones.push_back(std::move(bone));
    }
    return true;
}

bool readSlots(const Json& root, SkeletonData& out) {
    const Json* slots = member(root, "slots");
    if (!slots) return true;
    if (!slots->IsArray() || slots->Size() > kMaxSlots) return false;
    for (const Json& s : slots->GetArray()) {
        if (!s.IsObject()) return false;
        SlotData slot;
        slot.name = text(s, "name");
        slot.bone = out.findBone(text(s, "bone"));
        if (slot.name.empty() || slot.bone < 0) return false;
        slot.color = color(s, "color");
        slot.attachment = text(s, "attachment");
        std::string blend = text(s, "blend", "normal");
        slot.blend = blendMode(blend);
        if (blend == "multiply" || blend == "screen") out.unsupported.insert(blend + " blending");
        out.slots.push_back(std::move(slot));
    }
    return true;
}

// The attachments object of the default skin, in either form.
const Json* defaultSkinAttachments(const Json& root, SkeletonData& out) {
    const Json* skins = member(root, "skins");
    if (!skins) return nullptr;
    if ((skins->IsObject() && skins->MemberCount() > 1) || (skins->IsArray() && skins->Size() > 1))
        out.unsupported.insert("skins other than the default");
    if (skins->IsObject()) {
        if (const Json* d = member(*skins, "default")) return d;
        return skins->MemberCount() > 0 ? &skins->MemberBegin()->value : nullptr;
    }
    if (!skins->IsArray() || skins->Empty()) return nullptr;
    const Json* chosen = &(*skins)[0];
    for (const Json& skin : skins->GetArray())
        if (text(skin, "name") == "default") chosen = &skin;
    return member(*chosen, "attachments");
}

bool readSkin(const Json& root, float scale, SkeletonData& out) {
    const Json* skin = defaultSkinAttachments(root, out);
    if (!skin || !skin->IsObject()) return true;
    for (auto& slotEntry : skin->GetObject()) {
        int slot = out.findSlot(textOf(slotEntry.name));
        if (slot < 0 || !slotEntry.value.IsObject()) continue;
        for (auto& entry : slotEntry.value.GetObject()) {
            const Json& a = entry.value;
            if (!a.IsObject()) continue;
            if (std::string type = text(a, "type", "region"); type != "region") {
                out.unsupported.insert(type + " attachments");
                continue;
            }
            if (out.attachments.size() >= kMaxAttachments) return false;
            std::string key(textOf(entry.name));
            std::string name = text(a, "name", key);
            RegionAttachmentData r;
            r.path = text(a, "path", name);
            r.x = number(a, "x", 0) * scale;
            r.y = number(a, "y", 0) * scale;
            r.rotation = number(a, "rotation", 0);
            r.scaleX = number(a, "scaleX", 1);
            r.scaleY = number(a, "scaleY", 1);
            r.width = number(a, "width", 0) * scale;
            r.height = number(a, "height", 0) * scale;
            r.color = color(a, "color");
            out.attachments[{slot, key}] = std::move(r);
        }
    }
    return true;
}

// locate() in Skeleton.cpp searches by bisection and needs this order. The stable sort keeps keys
// of equal time in file order, so the one written last takes effect. `duration` only grows, ending
// as the latest key time of all the timelines read into the animation.
template <class Key>
void sortByTime(std::vector<Key>& keys, float& duration) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!keys.empty()) duration = std::max(duration, keys.back().time);
}

// Parts of a file the loader does not read, by where they sit: at the top,
// in an animation, in a bone's or a slot's keys.
constexpr std::pair<const char*, const char*> kUnreadTopLevel[] = {
    {"ik", "ik constraints"},
    {"transform", "transform constraints"},
    {"path", "path constraints"},
    {"physics", "physics constraints"},
};
constexpr std::pair<const char*, const char*> kUnreadInAnimations[] = {
    {"ik", "ik constraint keys"},     {"transform", "transform constraint keys"},
    {"path", "path constraint keys"}, {"deform", "deform keys"},
    {"attachments", "deform keys"},   {"drawOrder", "draw order keys"},
    {"draworder", "draw order keys"}, {"physics", "physics constraint keys"},
};
constexpr std::pair<const char*, const char*> kUnreadBoneKeys[] = {
    {"shear", "shear keys"},
    {"translatex", "single-axis keys"},
    {"translatey", "single-axis keys"},
    {"scalex", "single-axis keys"},
    {"scaley", "single-axis keys"},
    {"shearx", "shear keys"},
    {"sheary", "shear keys"},
};
constexpr std::pair<const char*, const char*> kUnreadSlotKeys[] = {
    {"rgb", "rgb keys"},         {"alpha", "alpha keys"},         {"rgba2", "two-colour keys"},
    {"rgb2", "two-colour keys"}, {"twoColor", "two-colour keys"},
};

template <size_t N>
void noteUnread(const Json& obj, const std::pair<const char*, const char*> (&table)[N],
                std::set<std::string>& unsupported) {
    if (!obj.IsObject()) return;
    for (const auto& [key, feature] : table)
        if (member(obj, key)) unsupported.insert(feature);
}

class AnimationReader {
  public:
    AnimationReader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

    bool read(const Json& anim, AnimationData& out) {
        noteUnread(anim, kUnreadInAnimations, data_.unsupported);
        if (const Json* bones = member(anim, "bones"); bones && bones->IsObject()) {
            for (auto& entry : bones->GetObject()) {
                int bone = data_.findBone(textOf(entry.name));
                if (bone < 0) continue;
                noteUnread(entry.value, kUnreadBoneKeys, data_.unsupported);
                for (auto channel :
                     {BoneChannel::Rotate, BoneChannel::Translate, BoneChannel::Scale})
                    if (!readBoneTimeline(entry.value, bone, channel, out)) return false;
            }
        }
        if (const Json* slots = member(anim, "slots"); slots && slots->IsObject()) {
            for (auto& entry : slots->GetObject()) {
                int slot = data_.findSlot(textOf(entry.name));
                if (slot < 0) continue;
                noteUnread(entry.value, kUnreadSlotKeys, data_.unsupported);
                if (!readSlotTimelines(entry.value, slot, out)) return false;
            }
        }
        return true;
    }

  private:
    // Called with an array's size before its keys are read, so an oversized array is refused
    // before anything is stored for it. Exactly 200000 keys still pass.
    bool spend(size_t n) {
        keys_ += n;
        return keys_ <= kMaxKeys;
    }

    bool readBoneTimeline(const Json& timelines, int bone, BoneChannel channel,
                          AnimationData& out) {
        // Indexed by the value of BoneChannel, so the order must match that enum.
        static constexpr const char* kNames[] = {"rotate", "translate", "scale"};
        const Json* keys = member(timelines, kNames[int(channel)]);
        if (!keys || !keys->IsArray()) return true;
        if (!spend(keys->Size())) return false;
        BoneTimeline t{bone, channel, {}};
        bool valueKey = data_.versionMajor >= 4;
        for (const Json& k : keys->GetArray()) {
            BoneKey key;
            // A key without a time starts at 0, and a negative time is raised to 0.
            key.time = std::max(0.0f, number(k, "time", 0));
            key.curve = curve(k);
            if (channel == BoneChannel::Rotate) {
                const char* primary = valueKey ? "value" : "angle";
                const char* other = valueKey ? "angle" : "value";
                // The inner call runs first even when the primary name is present, so an
                // unreadable number under either name fails the file.
                key.x = number(k, primary, number(k, other, 0));
            } else if (channel == BoneChannel::Translate) {
                key.x = number(k, "x", 0) * scale_;
                key.y = number(k, "y", 0) * scale_;
            } else {
                // A missing component defaults to 1 because the pose multiplies by it; translation
                // defaults to 0 because it is added.
                key.x = number(k, "x", 1);
                key.y = number(k, "y", 1);
            }
            t.keys.push_back(key);
        }
        sortByTime(t.keys, out.duration);
        if (!t.keys.empty()) out.bones.push_back(std::move(t));
        return true;
    }

    bool readSlotTimelines(const Json& timelines, int slot, AnimationData& out) {
        SlotTimelines t;
        t.slot = slot;
        if (const Json* keys = member(timelines, "attachment"); keys && keys->IsArray()) {
            if (!spend(keys->Size())) return false;
            // A null or missing name becomes an empty string, which hides the attachment from that
            // time on.
            for (const Json& k : keys->GetArray())
                t.attachments.push_back({std::max(0.0f, number(k, "time", 0)), text(k, "name")});
            sortByTime(t.attachments, out.duration);
        }
        const Json* colors = member(timelines, "color");
        // The colour keys may stand under either name; "rgba" is looked at only when there is no
        // "color".
        if (!colors) colors = member(timelines, "rgba");
        if (colors && colors->IsArray()) {
            if (!spend(colors->Size())) return false;
            for (const Json& k : colors->GetArray())
                t.colors.push_back(
                    {std::max(0.0f, number(k, "time", 0)), color(k, "color"), curve(k)});
            sortByTime(t.colors, out.duration);
        }
        // A slot without keys adds no entry, so the pose has nothing to visit for it.
        if (!t.attachments.empty() || !t.colors.empty()) out.slots.push_back(std::move(t));
        return true;
    }

    SkeletonData& data_;
    float scale_;
    size_t keys_ = 0;
};

bool readAnimations(const Json& root, float scale, SkeletonData& out) {
    const Json* anims = member(root, "animations");
    if (!anims || !anims->IsObject()) return true;
    if (anims->MemberCount() > kMaxAnimations) return false;
    AnimationReader reader(out, scale);
    for (auto& entry : anims->GetObject()) {
        AnimationData anim;
        if (!reader.read(entry.value, anim)) return false;
        out.animations[std::string(textOf(entry.name))] = std::move(anim);
    }
    return true;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const {
    // A linear search in which the first of several equal names wins. Callers rely on -1 for an
    // unknown name.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int(i);
    return -1;
}

// `name` is the key within the skin, not the region path. The pointer leads into the map and must
// not outlive this data.
const RegionAttachmentData* SkeletonData::attachment(int slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

std::optional<SkeletonData> parseSkeletonJson(std::string_view json, float scale,
                                              size_t* documentBytes) {
    if (json.size() > kMaxSkeletonJsonBytes || !std::isfinite(scale)) return std::nullopt;
    json = withoutByteOrderMark(json);
    BudgetAllocator budget(kMaxDocumentBytes);
    DocumentPool pool(64u << 10, &budget);
    BoundedDocument doc(&pool, 1024, &budget);
    bool parsed = true;
    try {
        // Iterative, so that deep nesting cannot exhaust the stack; numbers
        // kept as text so that out-of-range ones are refused rather than rounded.
        doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            json.data(), json.size());
    } catch (const std::bad_alloc&) {
        parsed = false;
    }
    if (documentBytes) *documentBytes = budget.spent(kMaxDocumentBytes);
    if (!parsed || doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    SkeletonData data;
    noteUnread(doc, kUnreadTopLevel, data.unsupported);
    tDamaged = false;
    readVersion(doc, data);
    if (!readBones(doc, scale, data) || !readSlots(doc, data) || !readSkin(doc, scale, data) ||
        !readAnimations(doc, scale, data) || tDamaged)
        return std::nullopt;
    return data;
}

}  // namespace engine

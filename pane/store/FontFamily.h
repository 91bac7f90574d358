#pragma once

#include <memory>
#include <string>

namespace pane::store {

// A font's family name, shared by the formats that name it rather than copied into each: a
// file may give thousands of formats one long name. Compared by the name it holds.
class FontFamily {
public:
    FontFamily() = default;
    FontFamily(std::u16string name);
    FontFamily(const char16_t *name) : FontFamily(std::u16string(name)) {}

    const std::u16string &Name() const;
    bool Empty() const { return !name_; }
    bool operator==(const FontFamily &other) const { return name_ == other.name_ || Name() == other.Name(); }

private:
    std::shared_ptr<const std::u16string> name_;   // none for the empty name
};

} // namespace pane::store

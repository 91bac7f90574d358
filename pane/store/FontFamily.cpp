/*
 * Holds a name behind a shared pointer, left null when empty, so Empty() looks at no string.
 */
#include "pane/store/FontFamily.h"

namespace pane::store {

FontFamily::FontFamily(std::u16string name)
{
    if (!name.empty())
        name_ = std::make_shared<const std::u16string>(std::move(name));
}

const std::u16string &FontFamily::Name() const
{
    static const std::u16string kNone;
    return name_ ? *name_ : kNone;
}

} // namespace pane::store

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/HtmlNesting.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace vt {
namespace {

bool IsVoid(QStringView name)
{
    static constexpr QLatin1StringView tags[] = {
        QLatin1StringView("br"),    QLatin1StringView("img"),  QLatin1StringView("hr"),
        QLatin1StringView("meta"),  QLatin1StringView("link"), QLatin1StringView("base"),
        QLatin1StringView("input"), QLatin1StringView("col"),  QLatin1StringView("area"),
        QLatin1StringView("param"), QLatin1StringView("wbr"),  QLatin1StringView("source")};
    return std::any_of(std::begin(tags), std::end(tags),
                       [&](QLatin1StringView t) { return name == t; });
}

} // namespace

void CHtmlNesting::Open(QStringView name, bool selfClosed)
{
    steps += qint64(open.size()) + 1;
    if (!selfClosed && !IsVoid(name))
        open.push_back(name.toString());
}

void CHtmlNesting::Close(QStringView name)
{
    const auto it = std::find(open.rbegin(), open.rend(), name);
    if (it != open.rend())
        open.erase(std::prev(it.base()), open.end());
}

} // namespace vt

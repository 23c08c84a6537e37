// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/CountryStepper.h"

#include "platform/Controls.h"

namespace vt {

void CCountryStepper::Set(int row, const QString& rowName)
{
    index = row;
    name = rowName;
}

void CCountryStepper::SetRow(int row)
{
    index = row;
    name = list ? list->GetText(row) : QString();
}

bool CCountryStepper::Step(Direction direction)
{
    const int count = list ? list->GetCount() : 0;
    if (count <= 0)
        return false;
    if (direction == Direction::Previous)
        index = index <= 0 || index >= count ? count - 1 : index - 1;
    else
        index = index >= count - 1 || index < 0 ? 0 : index + 1;
    name = list->GetText(index);
    return true;
}

bool CCountryStepper::TakeArrowMessage()
{
    toggle = !toggle;
    return toggle;
}

} // namespace vt

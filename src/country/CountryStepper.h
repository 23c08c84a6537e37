// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QString>

namespace vt {

class CListBox;

// The country on show on the country screen and the steps between countries: a country is a row
// of the home screen's country list (which gives its name); the previous of the first row is the
// last and the next of the last the first. Also the arrow keys' rule: every message carrying 37
// or 39 flips a toggle and only every second one steps, so the key-down and the key-up of one
// press step once.
class CCountryStepper final
{
public:
    enum class Direction
    {
        Previous,
        Next
    };

    // The home screen's country list (not owned; it outlives the screen); none at first.
    void SetList(CListBox* countryList) { list = countryList; }
    CListBox* List() const { return list; }

    void Set(int index, const QString& name);
    // Row `index` of the list, named as the row is.
    void SetRow(int index);
    int Index() const { return index; }
    const QString& Name() const { return name; }

    // Moves to the previous or next row; false, and nothing changes, when the list is empty or
    // there is none.
    bool Step(Direction direction);

    // A message carrying 37 or 39: true when it steps (flipping the toggle either way).
    bool TakeArrowMessage();
    // The next message carrying 37 or 39 steps.
    void ClearToggle() { toggle = false; }
    bool Toggle() const { return toggle; }

private:
    CListBox* list = nullptr;
    int index = 0;
    QString name;
    bool toggle = false;
};

} // namespace vt

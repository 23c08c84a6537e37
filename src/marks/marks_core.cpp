// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
namespace vt { void MarksCoreLinked() {} }

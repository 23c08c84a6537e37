// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Placeholder until this library lands.
namespace vt { void countryLinked() {} }

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Placeholder until the resource tables land.
namespace vt { void ResourcesLinked() {} }

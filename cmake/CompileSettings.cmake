# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Project-wide strictness, shared by the main build and the fuzz build: no
# implicit ASCII casts, the string builder, no contextless connects, and
# warnings that fail nothing but must stay at zero.
add_compile_definitions(
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_KEYWORDS)
add_compile_options(-Wall -Wextra -Wpedantic)

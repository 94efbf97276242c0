// A small editor for INI text that keeps every line it does not change.
#pragma once

// The translation unit the suites' shared precompiled header is made from: it
// holds nothing of its own.

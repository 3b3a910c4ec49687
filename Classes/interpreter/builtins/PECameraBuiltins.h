// "@captureImage", "@writeImage", "@saveImage", "@loadImage", "@scanBarcode",
// "@registerProductByBarcode", "@findProductByBarcode", "@capturePhoto",
// "@pickImage", "@captureMovie" and "@pickMovie": a program captures the
// screen and writes on it, takes or picks photos and movies, scans barcodes
// and registers or looks up products, waiting for each answer of the
// program editor's device bridge.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PECameraBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};

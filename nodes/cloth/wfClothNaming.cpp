// The frame numbers of an evaluation and the base name of the cloth's per-frame state files.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/ClothFrames.h"
#include "nodes/cloth/TempFileName.h"

#include <maya/MDataBlock.h>
#include <maya/MFileIO.h>
#include <maya/MFileObject.h>

void wfCloth::resolveCacheNaming(MDataBlock& block) {
    lastCurrentTime = block.inputValue(currentTime).asTime();
    lastStartTime = block.inputValue(startTime).asTime();
    const FramePlace place = placeInFrames(lastStartTime.value(), lastCurrentTime.value());
    startFrame = place.startFrame;
    frameOffset = place.frameOffset;
    frameFraction = place.frameFraction;
    const MString name = block.inputValue(cacheName).asString();
    const MString folder = block.inputValue(cacheFolder).asString();
    cacheSubframeCount = block.inputValue(cacheSubframes).asInt();
    if (name.length() == 0 || folder.length() == 0) {
        // Made once per node, under a name whose start frame holds no state file yet. Without a temporary
        // folder there is no name, and every write is reported.
        if (automaticCacheName.length() == 0) {
            const TempFileName drawn = makeTempFileName("", startFrame);
            if (!drawn.error) {
                automaticCacheName = drawn.name.c_str();
                MFileObject file;
                file.setRawFullName(automaticCacheName);
                resolvedCacheFolder = file.resolvedPath();
                resolvedCacheName = file.resolvedName();
            }
        }
        cacheBaseName = automaticCacheName;
        return;
    }
    automaticCacheName = "";
    MFileObject file;
    file.setRawPath(folder);
    if (!file.exists()) {
        warn("Specified \"Per Frame Cache Folder\" does not exist. It's changed to current open file folder");
        file.setRawFullName(MFileIO::currentFile());
        block.outputValue(cacheFolder).set(file.rawPath());
    }
    file.setName(name);
    cacheBaseName = file.resolvedFullName();
    resolvedCacheFolder = file.resolvedPath();
    resolvedCacheName = file.resolvedName();
}

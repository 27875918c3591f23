#pragma once

#include <optional>
#include <string>
#include <vector>

// What `weftrix [options] SCENE` is asked to do with a scene file. Every option but --no-display takes one
// value:
//   --plugin-path DIR   a folder to look for the plug-ins that the scene requires (the scene's own folder
//                       is searched too); may be given more than once
//   --start FRAME       the first frame to step to
//   --end FRAME         the last frame (the start frame when not given)
//   --pull PLUG         a plug to evaluate and print at every frame ("node.attribute"); may be repeated
//   --mesh PLUG         a mesh plug to evaluate and write as an OBJ file at every frame; may be repeated
//   --out FOLDER        where the OBJ files go ("out" when not given)
//   --interrupt-at FRAME  interrupts the first computation of that frame, as the user's interrupt key would
//   --no-display        leaves the displayed meshes unevaluated when the time moves (by default the host
//                       evaluates every displayed mesh shape at every frame, as a viewport redraws it)
// Without --start the scene is evaluated once, at the time it was saved at.
struct SceneOptions {
    std::string scene;
    std::vector<std::string> pluginFolders;
    std::optional<double> start;
    std::optional<double> end;
    std::optional<double> interruptAt;
    std::vector<std::string> pulls;
    std::vector<std::string> meshes;
    std::string outputFolder = "out";
    bool display = true;
};

// True when the command line names a scene: an argument that is neither an option nor an option's value.
bool namesSceneFile(int argc, const char* const argv[]);
// Nothing when the command line does not fit; `error` then says why.
std::optional<SceneOptions> parseSceneOptions(int argc, const char* const argv[], std::string& error);

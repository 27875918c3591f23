#pragma once

#include <string>
#include <vector>

// Reads one cloth's plastic bend rest angles: raw 8-byte doubles, one per bend element, no header. Only a
// regular file of exactly `count` x 8 bytes of finite angles is taken, read whole before anything is handed
// back; otherwise false and `angles` is left alone.
bool readPlasticAngles(const std::string& path, int count, std::vector<double>& angles);

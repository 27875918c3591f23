# Blender's side of bench/sphere_drape: the sphere drape of BM_SphereDrape in Blender's cloth.
# Run as: blender -b --factory-startup [-t threads] -P bench/blender_drape.py -- N SELF [frames]
# (SELF 0 or 1). Prints one line:
# "blender side N self S mean_ms M median_ms D low@10 a low@20 b ..." with the lowest cloth height above
# the sphere's centre every 10 frames.
import os
import statistics
import sys
import time

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blender_cloth import add_cloth, add_sheet  # noqa: E402

arguments = sys.argv[sys.argv.index("--") + 1:]
side = int(arguments[0])
self_collision = arguments[1] == "1"
frames = int(arguments[2]) if len(arguments) > 2 else 50

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 24
scene.frame_start = 1
scene.frame_end = frames

bpy.ops.mesh.primitive_uv_sphere_add(segments=32, ring_count=16, radius=0.6, location=(0.0, 0.0, 0.0))
sphere = bpy.context.active_object
sphere.modifiers.new(name="Collision", type="COLLISION")
sphere.collision.thickness_outer = 0.02

sheet = add_sheet(side, (0.0, 0.0, 1.5), "blender_drape")

cloth = add_cloth(sheet, frames)
cloth.collision_settings.use_collision = True
cloth.collision_settings.distance_min = 0.015
cloth.collision_settings.use_self_collision = self_collision
cloth.collision_settings.self_distance_min = 0.015


def lowest_height():
    evaluated = sheet.evaluated_get(bpy.context.evaluated_depsgraph_get())
    return min((sheet.matrix_world @ v.co).z for v in evaluated.data.vertices)


scene.frame_set(1)
times = []
lows = []
for frame in range(2, frames + 1):
    start = time.perf_counter()
    scene.frame_set(frame)
    times.append(time.perf_counter() - start)
    if frame % 10 == 0:
        lows.append("low@%d %.3f" % (frame, lowest_height()))
print("blender side %d self %d mean_ms %.1f median_ms %.1f %s" % (
    side, self_collision, 1e3 * statistics.mean(times), 1e3 * statistics.median(times), " ".join(lows)))

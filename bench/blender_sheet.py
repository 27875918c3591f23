# Blender's side of bench/side_by_side: the hanging sheet of BM_SideBySideSheet in Blender's cloth.
# Run as: blender -b --factory-startup [-t threads] -P bench/blender_sheet.py -- N [frames]
# Prints one line: "blender side N frames F ms_per_frame T".
import os
import sys
import time

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blender_cloth import add_cloth, add_sheet  # noqa: E402

arguments = sys.argv[sys.argv.index("--") + 1:]
side = int(arguments[0])
frames = int(arguments[1]) if len(arguments) > 1 else 24

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 24
scene.frame_start = 1
scene.frame_end = frames + 1

sheet = add_sheet(side, (0.0, 0.0, 0.0), "blender_sheet")

# Pin the two corners of the top row, as ours pins the two corners of its first row.
top = max(v.co.y for v in sheet.data.vertices)
left = min(v.co.x for v in sheet.data.vertices)
right = max(v.co.x for v in sheet.data.vertices)
corners = [v.index for v in sheet.data.vertices if v.co.y == top and v.co.x in (left, right)]
pins = sheet.vertex_groups.new(name="pin")
pins.add(corners, 1.0, "REPLACE")

cloth = add_cloth(sheet, frames + 1)
cloth.settings.vertex_group_mass = "pin"
cloth.collision_settings.use_collision = False
cloth.collision_settings.use_self_collision = False

scene.frame_set(1)
start = time.perf_counter()
for frame in range(2, frames + 2):
    scene.frame_set(frame)
elapsed = time.perf_counter() - start
print("blender side %d frames %d ms_per_frame %.2f" % (side, frames, 1e3 * elapsed / frames))

# Blender's side of bench/side_by_side: the hanging sheet of BM_SideBySideSheet in Blender's cloth.
# Run as: blender -b --factory-startup [-t threads] -P bench/blender_sheet.py -- N [frames]
# Prints one line: "blender side N frames F ms_per_frame T".
import sys
import time

import bpy

arguments = sys.argv[sys.argv.index("--") + 1:]
side = int(arguments[0])
frames = int(arguments[1]) if len(arguments) > 1 else 24

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 24
scene.frame_start = 1
scene.frame_end = frames + 1

# The grid operator counts subdivisions differently across versions: take the count that gives side
# vertices per row.
for subdivisions in (side - 1, side):
    bpy.ops.mesh.primitive_grid_add(x_subdivisions=subdivisions, y_subdivisions=subdivisions, size=2.0)
    sheet = bpy.context.active_object
    if len(sheet.data.vertices) == side * side:
        break
    bpy.data.objects.remove(sheet, do_unlink=True)
else:
    sys.exit("blender_sheet: no grid of %d x %d vertices" % (side, side))

# Pin the two corners of the top row, as ours pins the two corners of its first row.
top = max(v.co.y for v in sheet.data.vertices)
left = min(v.co.x for v in sheet.data.vertices)
right = max(v.co.x for v in sheet.data.vertices)
corners = [v.index for v in sheet.data.vertices if v.co.y == top and v.co.x in (left, right)]
pins = sheet.vertex_groups.new(name="pin")
pins.add(corners, 1.0, "REPLACE")

cloth = sheet.modifiers.new(name="Cloth", type="CLOTH")
settings = cloth.settings
settings.quality = 5
settings.mass = 0.3
settings.tension_stiffness = 15
settings.compression_stiffness = 15
settings.shear_stiffness = 5
settings.bending_stiffness = 0.5
settings.vertex_group_mass = "pin"
cloth.collision_settings.use_collision = False
cloth.collision_settings.use_self_collision = False
cloth.point_cache.frame_start = 1
cloth.point_cache.frame_end = frames + 1

scene.frame_set(1)
start = time.perf_counter()
for frame in range(2, frames + 2):
    scene.frame_set(frame)
elapsed = time.perf_counter() - start
print("blender side %d frames %d ms_per_frame %.2f" % (side, frames, 1e3 * elapsed / frames))

# The sheet and cloth settings both Blender benchmark scripts share: a 2 m grid of side x side vertices with
# the cloth material our peer-material mapping reproduces.
import sys

import bpy


def add_sheet(side, location, script):
    # The grid operator counts subdivisions differently across versions: take the count that gives side
    # vertices per row.
    for subdivisions in (side - 1, side):
        bpy.ops.mesh.primitive_grid_add(x_subdivisions=subdivisions, y_subdivisions=subdivisions, size=2.0,
                                        location=location)
        sheet = bpy.context.active_object
        if len(sheet.data.vertices) == side * side:
            return sheet
        bpy.data.objects.remove(sheet, do_unlink=True)
    sys.exit("%s: no grid of %d x %d vertices" % (script, side, side))


def add_cloth(sheet, last_frame):
    cloth = sheet.modifiers.new(name="Cloth", type="CLOTH")
    settings = cloth.settings
    settings.quality = 5
    settings.mass = 0.3
    settings.tension_stiffness = 15
    settings.compression_stiffness = 15
    settings.shear_stiffness = 5
    settings.bending_stiffness = 0.5
    cloth.point_cache.frame_start = 1
    cloth.point_cache.frame_end = last_frame
    return cloth

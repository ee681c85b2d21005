"""The player: a small round hedgehog-like creature with quills and a fluffy tail, skinned.

Built in the game's axes (z up, front toward -y) and written to glTF's (y up). The rest pose
is the walking stance; every part is bound rigidly to one joint, like a jointed toy.
"""
from pathlib import Path

import numpy as np

from models import pad4, write_glb_file

BROWN = (0.80, 0.48, 0.24, 1)
DARK = (0.42, 0.25, 0.13, 1)
CREAM = (0.98, 0.90, 0.74, 1)
BLACK = (0.05, 0.04, 0.04, 1)
WHITE = (1.0, 1.0, 1.0, 1)
PINK = (0.95, 0.55, 0.55, 1)


def rot_z(deg):
    a = np.radians(deg)
    c, s = np.cos(a), np.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def rot_x(deg):
    a = np.radians(deg)
    c, s = np.cos(a), np.sin(a)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def hpr(h=0.0, p=0.0):
    """The rotation the game composes for heading then pitch (column vectors): H * P."""
    return rot_z(h) @ rot_x(p)


def transform(rotation=np.eye(3), translation=(0, 0, 0)):
    m = np.eye(4)
    m[:3, :3] = rotation
    m[:3, 3] = translation
    return m


# Joints: name, parent, local rest transform (game axes). Children are listed after parents.
ARM_L = np.array([-0.3, 0.0, -0.95]) / np.linalg.norm([-0.3, 0.0, -0.95])
ARM_R = np.array([0.3, 0.0, -0.95]) / np.linalg.norm([0.3, 0.0, -0.95])
JOINTS = [
    ("Hips", None, transform(translation=(0, 0, 1.6))),
    # The chest faces the other way, so that arm pitches swing against the legs.
    ("Chest", "Hips", transform(rot_z(180), (0, 0, 1.2))),
    ("Head", "Chest", transform(translation=(0, 0, 0.95))),
    ("UpperArm_L", "Chest", transform(hpr(-40), (-0.95, 0, 0.15))),
    ("LowerArm_L", "UpperArm_L", transform(translation=ARM_L * 0.55)),
    ("UpperArm_R", "Chest", transform(hpr(40), (0.95, 0, 0.15))),
    ("LowerArm_R", "UpperArm_R", transform(translation=ARM_R * 0.55)),
    ("UpperLeg_L", "Hips", transform(hpr(180), (0.5, 0, -0.35))),
    ("Foot_L", "UpperLeg_L", transform(hpr(0, 70), (0, 0, -0.9))),
    ("UpperLeg_R", "Hips", transform(hpr(180), (-0.5, 0, -0.35))),
    ("Foot_R", "UpperLeg_R", transform(hpr(0, 70), (0, 0, -0.9))),
    ("Tail", "Hips", transform(hpr(0, -60), (0, 0.95, -0.1))),
]


def ellipsoid(center, radii, axis=None):
    """Vertices, normals and triangles of an ellipsoid; `axis` turns its z onto a direction.

    Small parts get fewer facets: the whole character is drawn every frame, by software too.
    """
    size = max(radii)
    rings, segments = (11, 16) if size >= 0.7 else (8, 12) if size >= 0.3 else (5, 8)
    verts, norms, tris = [], [], []
    for i in range(rings + 1):
        theta = np.pi * i / rings
        for j in range(segments + 1):
            phi = 2 * np.pi * j / segments
            unit = np.array([np.sin(theta) * np.cos(phi), np.sin(theta) * np.sin(phi), np.cos(theta)])
            verts.append(unit * radii)
            n = unit / np.array(radii)
            norms.append(n / np.linalg.norm(n))
    for i in range(rings):
        for j in range(segments):
            a = i * (segments + 1) + j
            b = a + segments + 1
            # The triangles touching a pole in two corners would have no area.
            if i > 0:
                tris.append((a, b, a + 1))
            if i < rings - 1:
                tris.append((a + 1, b, b + 1))
    verts, norms = np.array(verts), np.array(norms)
    if axis is not None:
        r = align_z(axis)
        verts, norms = verts @ r.T, norms @ r.T
    return verts + center, norms, np.array(tris)


def cone(base, tip, radius, segments=12):
    base, tip = np.array(base, float), np.array(tip, float)
    r = align_z(tip - base)
    verts, norms, tris = [], [], []
    length = np.linalg.norm(tip - base)
    for j in range(segments):
        phi = 2 * np.pi * j / segments
        ring = np.array([np.cos(phi), np.sin(phi), 0])
        n = np.array([np.cos(phi), np.sin(phi), radius / length])
        verts += [base + r @ (ring * radius), tip]
        norms += [r @ (n / np.linalg.norm(n))] * 2
    for j in range(segments):
        a, b = 2 * j, 2 * ((j + 1) % segments)
        tris.append((a, b, a + 1))
    return np.array(verts), np.array(norms), np.array(tris)


def align_z(direction):
    """A rotation taking +z onto `direction`."""
    z = np.array(direction, float)
    z /= np.linalg.norm(z)
    helper = np.array([1.0, 0, 0]) if abs(z[0]) < 0.9 else np.array([0, 1.0, 0])
    x = np.cross(helper, z)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    return np.column_stack([x, y, z])


def capsule(start, end, radius):
    start, end = np.array(start, float), np.array(end, float)
    middle = (start + end) / 2
    half = np.linalg.norm(end - start) / 2 + radius
    return ellipsoid(middle, (radius, radius, half), axis=end - start)


def parts():
    """(joint, mesh, colour) in each joint's own frame."""
    quills = []
    # Quills fan over the back of the head (head frame: the face looks along +y).
    for row, (z, tilt) in enumerate([(0.9, 0.2), (0.55, 0.5), (0.15, 0.8)]):
        for k in range(-2, 3):
            x = 0.28 * k + (0.14 if row % 2 else 0)
            base = np.array([x, -0.55, z + 0.3])
            tip = base + np.array([x * 0.6, -0.75, 0.55 - tilt * 0.7])
            quills.append(("Head", cone(base, tip, 0.17), DARK))
    # And down the back of the body (hips frame: the back is +y).
    for z in (1.5, 1.1, 0.7):
        for x in (-0.45, 0.0, 0.45):
            base = np.array([x, 0.6, z])
            tip = base + np.array([x * 0.5, 0.75, 0.1])
            quills.append(("Hips", cone(base, tip, 0.18), DARK))
    return [
        ("Hips", ellipsoid((0, 0, 0.55), (0.95, 0.85, 1.05)), BROWN),
        ("Hips", ellipsoid((0, -0.42, 0.55), (0.72, 0.5, 0.8)), CREAM),
        ("Head", ellipsoid((0, 0, 0.3), (1.05, 1.0, 0.95)), BROWN),
        ("Head", ellipsoid((0, 0.62, 0.12), (0.72, 0.55, 0.6)), CREAM),
        ("Head", ellipsoid((0, 1.0, 0.05), (0.36, 0.42, 0.3)), CREAM),
        ("Head", ellipsoid((0, 1.38, 0.1), (0.14, 0.12, 0.12)), BLACK),
        ("Head", ellipsoid((0.36, 0.9, 0.42), (0.13, 0.1, 0.17)), BLACK),
        ("Head", ellipsoid((-0.36, 0.9, 0.42), (0.13, 0.1, 0.17)), BLACK),
        ("Head", ellipsoid((0.32, 0.99, 0.49), (0.045, 0.03, 0.05)), WHITE),
        ("Head", ellipsoid((-0.4, 0.99, 0.49), (0.045, 0.03, 0.05)), WHITE),
        ("Head", ellipsoid((0.62, 0.72, 0.02), (0.16, 0.08, 0.11)), PINK),
        ("Head", ellipsoid((-0.62, 0.72, 0.02), (0.16, 0.08, 0.11)), PINK),
        ("Head", cone((0.55, 0.1, 0.95), (0.85, 0.05, 1.55), 0.3), BROWN),
        ("Head", cone((-0.55, 0.1, 0.95), (-0.85, 0.05, 1.55), 0.3), BROWN),
        ("Head", cone((0.57, 0.2, 1.0), (0.8, 0.17, 1.42), 0.17), PINK),
        ("Head", cone((-0.57, 0.2, 1.0), (-0.8, 0.17, 1.42), 0.17), PINK),
        ("UpperArm_L", capsule((0, 0, 0), ARM_L * 0.55, 0.2), BROWN),
        ("LowerArm_L", capsule((0, 0, 0), ARM_L * 0.4, 0.18), BROWN),
        ("LowerArm_L", ellipsoid(ARM_L * 0.55, (0.23, 0.23, 0.23)), CREAM),
        ("UpperArm_R", capsule((0, 0, 0), ARM_R * 0.55, 0.2), BROWN),
        ("LowerArm_R", capsule((0, 0, 0), ARM_R * 0.4, 0.18), BROWN),
        ("LowerArm_R", ellipsoid(ARM_R * 0.55, (0.23, 0.23, 0.23)), CREAM),
        ("UpperLeg_L", capsule((0, 0, 0), (0, 0, -0.9), 0.3), BROWN),
        ("UpperLeg_R", capsule((0, 0, 0), (0, 0, -0.9), 0.3), BROWN),
        # A foot runs along its joint's -z, which the walking pitch turns forward.
        ("Foot_L", ellipsoid((0, 0.02, -0.3), (0.27, 0.2, 0.45)), DARK),
        ("Foot_R", ellipsoid((0, 0.02, -0.3), (0.27, 0.2, 0.45)), DARK),
        ("Tail", ellipsoid((0, 0, 0.75), (0.4, 0.4, 0.88)), BROWN),
        ("Tail", ellipsoid((0, 0, 1.5), (0.3, 0.3, 0.32)), CREAM),
    ] + quills


# game (x, y, z) -> glTF (x, z, -y), as column vectors.
GAME_TO_GLTF = np.array([[1, 0, 0], [0, 0, 1], [0, -1, 0]], float)


def to_gltf_matrix(m):
    b = np.eye(4)
    b[:3, :3] = GAME_TO_GLTF
    return b @ m @ np.linalg.inv(b)


def build():
    names = [j[0] for j in JOINTS]
    world = {}
    for name, parent, local in JOINTS:
        world[name] = local if parent is None else world[parent] @ local
    primitives = []
    for joint, (verts, norms, tris), color in parts():
        m = world[joint]
        v = (verts @ m[:3, :3].T + m[:3, 3]) @ GAME_TO_GLTF.T
        n = (norms @ m[:3, :3].T) @ GAME_TO_GLTF.T
        primitives.append((names.index(joint), v.astype(np.float32), n.astype(np.float32),
                           tris.astype(np.uint16), color))
    return names, world, primitives


def write(path: Path) -> None:
    names, world, primitives = build()
    blob = b""
    views, accessors = [], []

    def add(data: bytes, target=None):
        nonlocal blob
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        views.append(view)
        blob += pad4(data)
        return len(views) - 1

    def accessor(array, component, kind, target=None, bounds=False):
        acc = {"bufferView": add(array.tobytes(), target), "componentType": component,
               "count": len(array), "type": kind}
        if bounds:
            acc["min"] = array.min(0).tolist()
            acc["max"] = array.max(0).tolist()
        accessors.append(acc)
        return len(accessors) - 1

    materials, colors = [], {}
    gltf_primitives = []
    for joint, v, n, tris, color in primitives:
        if color not in colors:
            colors[color] = len(materials)
            materials.append({"pbrMetallicRoughness": {"baseColorFactor": list(color),
                                                       "metallicFactor": 0.0,
                                                       "roughnessFactor": 0.8}})
        joints = np.zeros((len(v), 4), np.uint8)
        joints[:, 0] = joint
        weights = np.zeros((len(v), 4), np.float32)
        weights[:, 0] = 1.0
        gltf_primitives.append({
            "attributes": {
                "POSITION": accessor(v, 5126, "VEC3", 34962, bounds=True),
                "NORMAL": accessor(n, 5126, "VEC3", 34962),
                "JOINTS_0": accessor(joints, 5121, "VEC4", 34962),
                "WEIGHTS_0": accessor(weights, 5126, "VEC4", 34962),
            },
            "indices": accessor(tris.reshape(-1), 5123, "SCALAR", 34963),
            "material": colors[color],
        })
    inverse_bind = np.array([np.linalg.inv(to_gltf_matrix(world[name])).T.reshape(-1)
                             for name in names], np.float32)
    ibm = accessor(inverse_bind, 5126, "MAT4")

    nodes = []
    for name, parent, local in JOINTS:
        node = {"name": name, "matrix": to_gltf_matrix(local).T.reshape(-1).tolist()}
        children = [i for i, j in enumerate(JOINTS) if j[1] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    nodes.append({"name": "QuillBody", "mesh": 0, "skin": 0})
    gltf = {
        "asset": {"version": "2.0", "generator": "quillorn assetgen"},
        "scene": 0,
        "scenes": [{"nodes": [0, len(nodes) - 1]}],
        "nodes": nodes,
        "meshes": [{"name": "QuillBody", "primitives": gltf_primitives}],
        "skins": [{"joints": list(range(len(JOINTS))), "inverseBindMatrices": ibm,
                   "skeleton": 0}],
        "materials": materials,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    write_glb_file(path, gltf, blob)


def main(out_dir: Path) -> None:
    models = out_dir / "models"
    models.mkdir(parents=True, exist_ok=True)
    write(models / "player.glb")

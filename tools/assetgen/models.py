"""The five wall blocks as glTF binary files: a 2 x 2 x 2 textured box without a bottom."""
import io
import json
import struct
from pathlib import Path

import numpy as np

import textures


def box_mesh():
    """Four sides and a top. glTF axes: y up, the block from y 0 to 2, x and z from -1 to 1."""
    faces = [
        # (corner a, b, c, d counter-clockwise seen from outside, normal)
        ([(-1, 0, 1), (1, 0, 1), (1, 2, 1), (-1, 2, 1)], (0, 0, 1)),
        ([(1, 0, -1), (-1, 0, -1), (-1, 2, -1), (1, 2, -1)], (0, 0, -1)),
        ([(1, 0, 1), (1, 0, -1), (1, 2, -1), (1, 2, 1)], (1, 0, 0)),
        ([(-1, 0, -1), (-1, 0, 1), (-1, 2, 1), (-1, 2, -1)], (-1, 0, 0)),
        ([(-1, 2, 1), (1, 2, 1), (1, 2, -1), (-1, 2, -1)], (0, 1, 0)),
    ]
    positions, normals, uvs, indices = [], [], [], []
    # glTF's texture origin is the image's top-left: v = 1 is the bottom row.
    corner_uv = [(0, 1), (1, 1), (1, 0), (0, 0)]
    # The top shows the upper part of the picture only, clear of any band at the wall's foot.
    top_uv = [(0, 0.75), (1, 0.75), (1, 0), (0, 0)]
    for corners, normal in faces:
        base = len(positions)
        positions += corners
        normals += [normal] * 4
        uvs += top_uv if normal == (0, 1, 0) else corner_uv
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return (np.array(positions, np.float32), np.array(normals, np.float32),
            np.array(uvs, np.float32), np.array(indices, np.uint16))


def pad4(data: bytes, fill: bytes = b"\0") -> bytes:
    return data + fill * ((4 - len(data) % 4) % 4)


def write_glb_file(path: Path, gltf: dict, blob: bytes) -> None:
    """A glTF binary: the header, the JSON chunk, then the binary chunk."""
    json_bytes = pad4(json.dumps(gltf, separators=(",", ":")).encode(), b" ")
    total = 12 + 8 + len(json_bytes) + 8 + len(blob)
    out = struct.pack("<III", 0x46546C67, 2, total)
    out += struct.pack("<II", len(json_bytes), 0x4E4F534A) + json_bytes
    out += struct.pack("<II", len(blob), 0x004E4942) + blob
    path.write_bytes(out)


def write_glb(path: Path, image_jpeg: bytes, name: str) -> None:
    positions, normals, uvs, indices = box_mesh()
    chunks = [positions.tobytes(), normals.tobytes(), uvs.tobytes(), indices.tobytes(), image_jpeg]
    views, offset, blob = [], 0, b""
    for i, data in enumerate(chunks):
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(data)}
        if i < 3:
            view["target"] = 34962
        elif i == 3:
            view["target"] = 34963
        views.append(view)
        padded = pad4(data)
        blob += padded
        offset += len(padded)
    gltf = {
        "asset": {"version": "2.0", "generator": "quillorn assetgen"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
            "indices": 3, "material": 0}]}],
        "materials": [{"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [1, 1, 1, 1], "baseColorTexture": {"index": 0},
            "metallicFactor": 0.0, "roughnessFactor": 0.9}}],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}],
        "images": [{"bufferView": 4, "mimeType": "image/jpeg"}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3",
             "min": positions.min(0).tolist(), "max": positions.max(0).tolist()},
            {"bufferView": 1, "componentType": 5126, "count": len(normals), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": len(uvs), "type": "VEC2"},
            {"bufferView": 3, "componentType": 5123, "count": len(indices), "type": "SCALAR"},
        ],
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    write_glb_file(path, gltf, blob)


def main(out_dir: Path) -> None:
    models = out_dir / "models"
    models.mkdir(parents=True, exist_ok=True)
    for seed, (name, paint) in enumerate(textures.WALL_TEXTURES.items(), start=10):
        image = paint(np.random.default_rng(seed))
        jpeg = io.BytesIO()
        image.save(jpeg, "JPEG", quality=88)
        write_glb(models / f"{name}.glb", jpeg.getvalue(), name)

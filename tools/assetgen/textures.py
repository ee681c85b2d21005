"""Floor, ceiling and wall textures, painted procedurally (reproducible: fixed seeds)."""
from pathlib import Path

import numpy as np
from PIL import Image, ImageFilter

SIZE = 512


def noise(rng, size, scale):
    """Smooth value noise in 0..1: random grid of `scale` cells, upsampled bicubically."""
    grid = rng.random((scale, scale)).astype(np.float32)
    img = Image.fromarray((grid * 255).astype(np.uint8)).resize((size, size), Image.BICUBIC)
    return np.asarray(img, dtype=np.float32) / 255.0


def fractal(rng, size, octaves=(4, 8, 16, 32, 64)):
    total = np.zeros((size, size), np.float32)
    weight = 0.0
    amp = 1.0
    for scale in octaves:
        total += amp * noise(rng, size, scale)
        weight += amp
        amp *= 0.55
    return total / weight


def to_image(rgb):
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def floor_texture(rng):
    """Four worn flagstones per cell with dark grout, warm sandstone."""
    n = fractal(rng, SIZE)
    speck = rng.random((SIZE, SIZE)).astype(np.float32)
    base = np.array([188, 170, 138], np.float32)
    rgb = base[None, None, :] * (0.82 + 0.3 * n[..., None]) + (speck[..., None] - 0.5) * 18
    # Each flagstone gets its own tint.
    half = SIZE // 2
    for sy in range(2):
        for sx in range(2):
            tint = 0.92 + 0.14 * rng.random()
            rgb[sy * half:(sy + 1) * half, sx * half:(sx + 1) * half] *= tint
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    grout = np.minimum(np.minimum(x % half, half - x % half), np.minimum(y % half, half - y % half))
    depth = np.clip(1.0 - grout / 7.0, 0, 1)
    rgb = rgb * (1 - 0.55 * depth[..., None]) + np.array([70, 62, 52])[None, None, :] * 0.55 * depth[..., None]
    # Soft bevel highlight on the stone edges.
    edge = np.clip(1.0 - np.abs(grout - 9) / 4.0, 0, 1) * ((x % half) < (y % half) + 10)
    rgb += 14 * edge[..., None]
    return to_image(rgb).filter(ImageFilter.SMOOTH)


def ceiling_texture(rng):
    """Dark, damp rock with streaks."""
    n = fractal(rng, SIZE, (3, 6, 12, 24, 48, 96))
    streak = noise(rng, SIZE, 6)
    base = np.array([92, 84, 78], np.float32)
    rgb = base[None, None, :] * (0.55 + 0.6 * n[..., None]) * (0.85 + 0.3 * streak[..., None])
    cracks = np.abs(fractal(rng, SIZE, (8, 16, 32)) - 0.5) < 0.012
    rgb[cracks] *= 0.45
    return to_image(rgb)


def brick_texture(rng, color, mortar=(190, 184, 172), moss=0.0):
    """Running-bond bricks: eight courses per wall face, each brick its own shade."""
    rgb = np.zeros((SIZE, SIZE, 3), np.float32)
    rgb[:] = mortar
    n = fractal(rng, SIZE)
    rows = 8
    bh = SIZE // rows
    bw = SIZE // 4
    gap = 6
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    for r in range(rows):
        offset = (bw // 2) * (r % 2)
        for c in range(-1, 5):
            x0 = c * bw + offset
            shade = 0.78 + 0.38 * rng.random()
            hue = np.array(color, np.float32) * shade + rng.normal(0, 6, 3)
            ys, ye = r * bh + gap // 2, (r + 1) * bh - gap // 2
            xs, xe = max(x0 + gap // 2, 0), min(x0 + bw - gap // 2, SIZE)
            if xe <= xs:
                continue
            block = hue[None, None, :] * (0.85 + 0.3 * n[ys:ye, xs:xe, None])
            # Darker lower edge, lighter upper edge: a little relief.
            block[:3] *= 1.12
            block[-3:] *= 0.78
            rgb[ys:ye, xs:xe] = block
    rgb *= (0.9 + 0.2 * noise(rng, SIZE, 64))[..., None]
    if moss > 0:
        m = np.clip((fractal(rng, SIZE) - 0.55) * 4, 0, 1) * moss
        m *= (y / SIZE)[...]  # creeping up from the floor (rows go down the image)
        rgb = rgb * (1 - m[..., None]) + np.array([70, 110, 50])[None, None, :] * m[..., None]
    return to_image(rgb)


def concrete_texture(rng):
    """Pale cast concrete with form-tie holes and a panel seam: clearly not brick."""
    n = fractal(rng, SIZE, (4, 8, 16, 32, 64, 128))
    rgb = np.array([178, 180, 182], np.float32)[None, None, :] * (0.85 + 0.25 * n[..., None])
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    seam = (np.abs(y - SIZE // 2) < 2) | (x < 2) | (x > SIZE - 3) | (y < 2) | (y > SIZE - 3)
    rgb[seam] *= 0.62
    for cy in (SIZE // 4, 3 * SIZE // 4):
        for cx in (SIZE // 4, 3 * SIZE // 4):
            hole = (x - cx) ** 2 + (y - cy) ** 2 < 11 ** 2
            rim = ((x - cx) ** 2 + (y - cy) ** 2 < 15 ** 2) & ~hole
            rgb[hole] *= 0.35
            rgb[rim] *= 0.85
    # A yellow-black hazard band at the foot marks the outer wall.
    band = y > SIZE - 56
    stripes = ((x + y) // 28) % 2 == 0
    rgb[band & stripes] = [232, 190, 40]
    rgb[band & ~stripes] = [45, 45, 45]
    return to_image(rgb)


WALL_TEXTURES = {
    "brick_wall_1": lambda rng: brick_texture(rng, (168, 72, 52)),  # red
    "brick_wall_2": lambda rng: brick_texture(rng, (206, 160, 78)),  # ochre
    "brick_wall_3": lambda rng: brick_texture(rng, (92, 110, 150), mortar=(170, 176, 186)),  # blue
    "brick_wall_4": lambda rng: brick_texture(rng, (112, 128, 84), moss=0.8),  # mossy green
    "concrete_wall": concrete_texture,
}


def main(out_dir: Path) -> None:
    textures = out_dir / "textures"
    textures.mkdir(parents=True, exist_ok=True)
    floor_texture(np.random.default_rng(1)).save(textures / "floor.jpg", quality=88)
    ceiling_texture(np.random.default_rng(2)).save(textures / "ceiling.jpg", quality=88)

"""The window icon (a round maze badge with a path leading to a goal flag), the same badge
for the desktop's icon theme, and the link cursor (a pointing hand)."""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw


# The badge as shapes in a unit square, drawn alike as pixels and as SVG: a blue ring, a tiny
# maze of three walls with gaps, a green start and a red goal.
WALL_WIDTH = 0.09
BADGE = [
    ("ellipse", (0.0, 0.0, 1.0, 1.0), (64, 150, 230)),
    ("ellipse", (0.06, 0.06, 0.94, 0.94), (128, 204, 255)),
    ("rectangle", (0.22, 0.28, 0.78, 0.28 + WALL_WIDTH), (70, 60, 55)),
    ("rectangle", (0.22, 0.5, 0.56, 0.5 + WALL_WIDTH), (70, 60, 55)),
    ("rectangle", (0.44, 0.72 - WALL_WIDTH, 0.78, 0.72), (70, 60, 55)),
    ("ellipse", (0.2, 0.74, 0.34, 0.88), (40, 180, 80)),
    ("ellipse", (0.64, 0.12, 0.8, 0.26), (230, 60, 50)),
]


def draw_icon(size: int) -> Image.Image:
    scale = 4  # drawn large, then reduced, for smooth edges
    s = size * scale
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for kind, (x0, y0, x1, y1), colour in BADGE:
        box = (x0 * s, y0 * s, min(x1 * s, s - 1), min(y1 * s, s - 1))
        getattr(d, kind)(box, fill=colour + (255,))
    return img.resize((size, size), Image.LANCZOS)


def badge_svg() -> str:
    """The badge as a scalable icon, for any size a desktop asks."""
    unit = 256
    shapes = []
    for kind, (x0, y0, x1, y1), colour in BADGE:
        fill = "#%02x%02x%02x" % colour
        if kind == "ellipse":
            shapes.append(f'  <ellipse cx="{(x0 + x1) / 2 * unit:g}" cy="{(y0 + y1) / 2 * unit:g}" '
                          f'rx="{(x1 - x0) / 2 * unit:g}" ry="{(y1 - y0) / 2 * unit:g}" '
                          f'fill="{fill}"/>')
        else:
            shapes.append(f'  <rect x="{x0 * unit:g}" y="{y0 * unit:g}" '
                          f'width="{(x1 - x0) * unit:g}" height="{(y1 - y0) * unit:g}" '
                          f'fill="{fill}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{unit}" height="{unit}" '
            f'viewBox="0 0 {unit} {unit}">\n' + "\n".join(shapes) + "\n</svg>\n")


def bmp_entry(img: Image.Image) -> bytes:
    """One ICO image as a 32-bit BMP: SDL_image reads these, not PNG-compressed entries."""
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    # SDL_image takes a 32-bit entry as opaque and cuts it out by the AND mask alone: a set bit
    # for every pixel less than half opaque.
    stride = ((w + 31) // 32) * 4
    mask = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if img.getpixel((x, y))[3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask.append(bytes(row))
    return header + b"".join(rows) + b"".join(mask)


def write_ico(path: Path, images: list) -> None:
    entries = [bmp_entry(img) for img in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for img, data in zip(images, entries):
        w, h = img.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    path.write_bytes(out + b"".join(entries))


def draw_hand(size: int) -> Image.Image:
    """A white pointing hand with a dark outline; the fingertip is its topmost point, which
    the game takes as the cursor's hot spot."""
    scale = 8
    s = size * scale
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    u = s / 32.0  # drawn on a 32-unit grid

    def shape(grow: float, fill) -> None:
        g = grow * u
        # The index finger, pointing up, its tip at the top.
        d.rounded_rectangle((10 * u - g, 1 * u - g, 15 * u + g, 20 * u + g), radius=2.5 * u + g,
                            fill=fill)
        # The folded fingers and the palm.
        for left, top in ((15, 10), (19, 11), (23, 12.5)):
            d.rounded_rectangle((left * u - g, top * u - g, (left + 4.5) * u + g, 21 * u + g),
                                radius=2.2 * u + g, fill=fill)
        d.rounded_rectangle((7 * u - g, 15 * u - g, 27.5 * u + g, 30 * u + g),
                            radius=5 * u + g, fill=fill)
        # The thumb, bent along the side.
        d.rounded_rectangle((4 * u - g, 14 * u - g, 10 * u + g, 24 * u + g), radius=3 * u + g,
                            fill=fill)

    shape(1.3, (20, 20, 30, 255))
    shape(0.0, (255, 255, 255, 255))
    return img.resize((size, size), Image.LANCZOS)


# Every size of the hicolor theme's usual application folders, from a panel's 16 up.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def desktop_icons(icon_dir: Path) -> None:
    """The badge at the sizes a desktop's icon theme asks for."""
    icon_dir.mkdir(parents=True, exist_ok=True)
    for size in ICON_SIZES:
        draw_icon(size).save(icon_dir / f"quillorn-{size}.png", optimize=True)
    (icon_dir / "quillorn.svg").write_text(badge_svg(), encoding="utf-8")


def main(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    write_ico(images / "favicon.ico", [draw_icon(32), draw_icon(64)])
    write_ico(images / "mouse_cursor.ico", [draw_hand(32)])
    # The same badge, large, beside the version screen's texts.
    draw_icon(256).save(images / "image_256.png", optimize=True)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))

"""The window icon (a round maze badge with a path leading to a goal flag), the same badge
for the desktop's icon theme, and the link cursor (a pointing hand)."""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw


def draw_icon(size: int) -> Image.Image:
    scale = 4  # drawn large, then reduced, for smooth edges
    s = size * scale
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, s - 1, s - 1), fill=(64, 150, 230, 255))
    d.ellipse((s * 0.06, s * 0.06, s * 0.94, s * 0.94), fill=(128, 204, 255, 255))
    wall = (70, 60, 55, 255)
    w = s * 0.09
    # A tiny maze: three walls with gaps, a path of green tiles, a red goal.
    d.rectangle((s * 0.22, s * 0.28, s * 0.78, s * 0.28 + w), fill=wall)
    d.rectangle((s * 0.22, s * 0.5, s * 0.56, s * 0.5 + w), fill=wall)
    d.rectangle((s * 0.44, s * 0.72 - w, s * 0.78, s * 0.72), fill=wall)
    d.ellipse((s * 0.2, s * 0.74, s * 0.34, s * 0.88), fill=(40, 180, 80, 255))
    d.ellipse((s * 0.64, s * 0.12, s * 0.8, s * 0.26), fill=(230, 60, 50, 255))
    return img.resize((size, size), Image.LANCZOS)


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


def desktop_icons(icon_dir: Path) -> None:
    """The badge at the sizes a desktop's icon theme asks for."""
    icon_dir.mkdir(parents=True, exist_ok=True)
    for size in (48, 64, 128, 256):
        draw_icon(size).save(icon_dir / f"quillorn-{size}.png", optimize=True)


def main(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    write_ico(images / "favicon.ico", [draw_icon(32), draw_icon(64)])
    write_ico(images / "mouse_cursor.ico", [draw_hand(32)])
    # The same badge, large, beside the version screen's texts.
    draw_icon(256).save(images / "image_256.png", optimize=True)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))

"""The goal sign: a rounded board reading GOAL with a chequered flag, on transparency."""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf"


def goal_sign() -> Image.Image:
    w, h = 1024, 384  # 1.6 : 0.6, the sign's shape in the maze
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((8, 8, w - 8, h - 8), radius=70, fill=(40, 40, 48, 235))
    d.rounded_rectangle((26, 26, w - 26, h - 26), radius=56, fill=(230, 40, 40, 255))
    d.rounded_rectangle((40, 40, w - 40, h - 40), radius=46, outline=(255, 255, 255, 255), width=8)
    # A chequered flag on the left.
    fx, fy, cell = 90, 95, 34
    d.rectangle((fx - 12, fy - 10, fx - 2, h - 70), fill=(250, 250, 250, 255))
    for row in range(5):
        for col in range(5):
            color = (20, 20, 20, 255) if (row + col) % 2 == 0 else (250, 250, 250, 255)
            d.rectangle((fx + col * cell, fy + row * cell, fx + (col + 1) * cell - 1,
                         fy + (row + 1) * cell - 1), fill=color)
    font = ImageFont.truetype(FONT, 210)
    text = "GOAL"
    box = d.textbbox((0, 0), text, font=font)
    tx = 300 + (w - 340 - (box[2] - box[0])) // 2
    ty = (h - (box[3] - box[1])) // 2 - box[1]
    d.text((tx + 8, ty + 8), text, font=font, fill=(90, 0, 0, 200))
    d.text((tx, ty), text, font=font, fill=(255, 255, 255, 255))
    return img.resize((512, 192), Image.LANCZOS)


def main(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    goal_sign().save(images / "goal.png", optimize=True)


def compass(color) -> Image.Image:
    """A pointer toward the image's top edge, in a translucent ring."""
    size = 512
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size // 2
    d.ellipse((24, 24, size - 24, size - 24), outline=color + (200,), width=22)
    d.ellipse((60, 60, size - 60, size - 60), fill=(255, 255, 255, 70))
    arrow = [(c, 40), (c + 150, c + 60), (c + 55, c + 30), (c + 55, size - 70),
             (c - 55, size - 70), (c - 55, c + 30), (c - 150, c + 60)]
    shadow = [(x + 10, y + 10) for x, y in arrow]
    d.polygon(shadow, fill=(0, 0, 0, 90))
    d.polygon(arrow, fill=color + (255,), outline=(255, 255, 255, 255), width=12)
    return img.resize((256, 256), Image.LANCZOS)


COMPASS_COLORS = {"red": (225, 40, 40), "yellow": (245, 200, 30), "green": (40, 190, 70)}


def compasses(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    for name, color in COMPASS_COLORS.items():
        compass(color).save(images / f"compass_{name}.png", optimize=True)


BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def outlined_text(d: ImageDraw.ImageDraw, xy, text, font, fill, outline, width) -> None:
    """Text with a solid outline of `width` pixels, as the signs in the maze have."""
    d.text(xy, text, font=font, fill=fill, stroke_width=width, stroke_fill=outline)


def title_logo() -> Image.Image:
    """The game's name over a strip of maze, with its Japanese tagline below. The top quarter
    stays clear: the title screen puts a line of its own there."""
    w, h = 2000, 800  # 2.0 : 0.8, the logo's card on the title screen
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # A strip of maze seen from above: walls in a fixed pattern, the start in green at the
    # left and the goal in red at the right.
    cell, top, rows = 80, 250, 4
    left, right = 80, w - 80
    d.rounded_rectangle((left - 30, top - 30, right + 30, top + rows * cell + 30), radius=40,
                        fill=(40, 40, 48, 215))
    wall = (170, 140, 95, 255)
    d.rectangle((left, top - 8, right, top + 8), fill=wall)
    d.rectangle((left, top + rows * cell - 8, right, top + rows * cell + 8), fill=wall)
    for col in range((right - left) // cell + 1):
        x = left + col * cell
        for row in range(rows):
            if (col * 7 + row * 3) % 5 in (0, 2):
                d.rectangle((x - 8, top + row * cell, x + 8, top + (row + 1) * cell), fill=wall)
            if (col * 5 + row * 11) % 7 == 0 and x + cell <= right:
                d.rectangle((x, top + row * cell - 8, x + cell, top + row * cell + 8), fill=wall)
    d.rectangle((left + 14, top + cell + 14, left + cell - 14, top + 2 * cell - 14),
                fill=(40, 190, 70, 255))
    d.rectangle((right - cell + 14, top + 2 * cell + 14, right - 14, top + 3 * cell - 14),
                fill=(230, 40, 40, 255))
    font = ImageFont.truetype(BOLD, 300)
    text = "Quillorn"
    box = d.textbbox((0, 0), text, font=font, stroke_width=18)
    tx = (w - (box[2] - box[0])) // 2 - box[0]
    ty = top + (rows * cell - (box[3] - box[1])) // 2 - box[1]
    outlined_text(d, (tx + 16, ty + 16), text, font, (0, 0, 0, 140), (0, 0, 0, 140), 18)
    outlined_text(d, (tx, ty), text, font, (255, 205, 40, 255), (90, 40, 0, 255), 18)
    tagline = ImageFont.truetype(FONT, 110)
    sub = "迷路脱出ゲーム"
    box = d.textbbox((0, 0), sub, font=tagline, stroke_width=10)
    sx = (w - (box[2] - box[0])) // 2 - box[0]
    sy = h - 20 - box[3]
    outlined_text(d, (sx, sy), sub, tagline, (255, 255, 255, 255), (20, 60, 120, 255), 10)
    return img.resize((1000, 400), Image.LANCZOS)


def confetti() -> Image.Image:
    """Confetti and streamers on transparency, thinning toward the middle where the sign is."""
    import math
    import random

    rng = random.Random(20261215)  # the same picture on every run
    w, h = 1440, 1000  # 1.3 : 0.9, the confetti's card on the goal screen
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    colors = [(255, 80, 80), (255, 200, 40), (80, 200, 255), (120, 230, 110),
              (230, 120, 255), (255, 150, 60), (255, 255, 255)]
    for _ in range(26):
        color = rng.choice(colors)
        x0 = rng.uniform(0, w)
        amp, phase = rng.uniform(20, 60), rng.uniform(0, 2 * math.pi)
        points = [(x0 + amp * math.sin(phase + y / 60.0), y) for y in range(0, h, 10)]
        if math.dist((x0, h / 2), (w / 2, h / 2)) < 360:
            continue
        d.line(points, fill=color + (200,), width=10, joint="curve")
    for _ in range(900):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        # Fewer pieces over the middle, so the sign and the time stay readable.
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        if dx * dx + dy * dy < 0.55 and rng.random() < 0.85:
            continue
        color = rng.choice(colors)
        size, angle = rng.uniform(10, 26), rng.uniform(0, math.pi)
        c, s = math.cos(angle) * size, math.sin(angle) * size
        piece = [(x - c, y - s / 2), (x + s / 2, y - c), (x + c, y + s / 2), (x - s / 2, y + c)]
        d.polygon(piece, fill=color + (235,))
    return img.resize((720, 500), Image.LANCZOS)


def screens(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    title_logo().save(images / "title.png", optimize=True)
    confetti().save(images / "party.png", optimize=True)

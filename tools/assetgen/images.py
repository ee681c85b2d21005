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

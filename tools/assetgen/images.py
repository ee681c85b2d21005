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

#!/usr/bin/env python3
"""The house's floors, checked from the includes: each folder of the program includes only from
the folders below it, and only the widget adapters include Qt Widgets.

Usage: include_floors.py SOURCE_ROOT QT_WIDGETS_INCLUDE_DIR
"""
import os
import re
import sys

from faults import report

# Each folder, with the folders its files may include from (itself always).
FLOORS = {
    'base': [],
    'primes': ['base'],
    'pane/store': ['base'],
    'pane/rtf': ['base', 'pane/store'],
    'pane/formats': ['base', 'pane/store', 'pane/rtf'],
    'pane/layout': ['base', 'pane/store'],
    'pane/view': ['base', 'pane/store', 'pane/rtf', 'pane/formats', 'pane/layout'],
    'pane': ['base', 'pane/store', 'pane/rtf', 'pane/formats', 'pane/layout', 'pane/view'],
    'pane/access': ['base', 'pane/store', 'pane/rtf', 'pane/formats', 'pane/layout', 'pane/view', 'pane'],
    'pane/widget': ['base', 'pane/store', 'pane/rtf', 'pane/formats', 'pane/layout', 'pane/view', 'pane', 'pane/access',
                    'platform', 'platform/files'],
    'platform': ['base', 'platform/files'],
    'platform/files': ['base', 'platform'],
    'icons': ['ui'],
    'ui': ['base', 'primes', 'pane/store', 'pane/rtf', 'pane/formats', 'pane', 'pane/widget', 'platform', 'platform/files'],
}
# The files of the engine that face Qt's widgets: the adapter, and accessibility's Qt face.
WIDGET_FACES = ('pane/widget/', 'pane/access/PaneAccessible.', 'platform/', 'ui/', 'icons/')

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of(path):
    return os.path.dirname(path)


def main(root, widgets_dir):
    widget_headers = set(os.listdir(widgets_dir))
    faults = []
    for floor, below in FLOORS.items():
        allowed = set(below) | {floor}
        directory = os.path.join(root, floor)
        for name in sorted(os.listdir(directory)):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = f'{floor}/{name}'
            with open(os.path.join(root, path), encoding='utf-8') as source:
                text = source.read()
            for kind, included in INCLUDE.findall(text):
                if kind == '"':
                    target = folder_of(included)
                    if target not in allowed and not included.endswith('.xpm'):
                        faults.append(f'{path}: includes "{included}" from a floor above it')
                elif included.split('/')[-1] in widget_headers and not path.startswith(WIDGET_FACES):
                    faults.append(f'{path}: includes the Qt Widgets header <{included}>')
            if re.search(r'\bfriend\s+class\s+TRichEdit\b|\bfriend\s+class\s+[\w:]*PaneAccessible\b', text):
                faults.append(f'{path}: makes the widget and the engine friends')
    return report(faults)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))

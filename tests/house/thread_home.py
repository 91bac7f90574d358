#!/usr/bin/env python3
"""The program's threads have one home: only base/Threads and the workers behind it start a
thread, so that base/THREADS.md can list every one. The tests start what they like.

Usage: thread_home.py SOURCE_ROOT
"""
import os
import re
import sys

from faults import report

FOLDERS = ('base', 'primes', 'pane', 'platform', 'ui', 'icons')
HOME = {'base/Threads.h', 'base/Threads.cpp', 'base/Workers.cpp'}
# What starts a thread (a thread's own questions, std::thread::id and the like, do not).
STARTS = re.compile(r'\bstd::(?:j?thread|async)\b(?!::)|\bpthread_create\b|\b_?beginthread(?:ex)?\b|'
                    r'\bCreateThread\b|\bnew\s+QThread\b|\bQThread::create\b|\bQThreadPool\b|\bQtConcurrent::')


def main(root):
    faults = []
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                if path in HOME:
                    continue
                with open(os.path.join(root, path), encoding='utf-8') as source:
                    for number, line in enumerate(source, 1):
                        code = line.split('//')[0]
                        if not code.lstrip().startswith('#include') and STARTS.search(code):
                            faults.append(f'{path}:{number}: starts a thread outside base/Threads: {line.strip()}')
    return report(faults)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

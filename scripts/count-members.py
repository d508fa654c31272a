#!/usr/bin/env python3
"""Counts each class's members as QML and its callers see them: properties, public methods
(constructors and destructor left out), public slots, invokables and signals.

usage: count-members.py [--over N] PATH...   (headers, or folders searched for *.h)
Prints "<members> <class> <header>", largest first; with --over N only the classes above N."""
import glob, os, re, sys


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def classes(text):
    # Each class or struct with a body: its name, its kind and the text between its braces.
    for m in re.finditer(r'\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^{;]*)?\{', text):
        start = m.end()
        depth, i = 1, start
        while depth and i < len(text):
            depth += {'{': 1, '}': -1}.get(text[i], 0)
            i += 1
        yield m.group(2), m.group(1), text[start:i - 1]


def count(name, kind, body):
    # Walks the body's top-level statements, following the access sections.
    access = 'public' if kind == 'struct' else 'private'
    depth, stmt, n = 0, '', 0
    for ch in body:
        if depth == 0:
            stmt += ch
        if ch == '{':
            if depth == 0:
                n += judge(name, stmt[:-1], access)
                stmt = ''
            depth += 1
            continue
        if ch == '}':
            depth -= 1
            if depth == 0:
                stmt = ''
            continue
        if depth == 0 and ch == ';':
            n += judge(name, stmt[:-1], access)
            stmt = ''
        if depth == 0:
            m = re.search(r'\b(public|private|protected)\s*(slots|Q_SLOTS)?\s*:\s*$|\b(signals|Q_SIGNALS)\s*:\s*$', stmt)
            if m:
                n += len(re.findall(r'\bQ_PROPERTY\s*\(', stmt))
                access = 'signals' if m.group(3) else m.group(1)
                stmt = ''
    return n


def judge(name, stmt, access):
    # What one top-level statement adds: its properties, and itself when it is a public method or a
    # signal (not a constructor, destructor, assignment, type or data member).
    s = ' '.join(stmt.split())
    props = len(re.findall(r'\bQ_PROPERTY\s*\(', s))
    s = re.sub(r'\bQ_\w+\s*\((?:[^()]|\([^()]*\))*\)', '', s)
    s = re.sub(r'\b(Q_OBJECT|Q_GADGET|QML_ELEMENT|QML_ANONYMOUS|QML_SINGLETON)\b', '', s).strip()
    n = props
    if access not in ('public', 'signals') or '(' not in s:
        return n
    if re.match(r'(using|typedef|friend|static_assert|enum|struct|class)\b', s):
        return n
    head = s.split('(')[0].strip()
    fname = head.split()[-1].lstrip('*&') if head.split() else ''
    if fname in (name, '~' + name) or fname.startswith('~') or fname == 'operator=' :
        return n
    if '=' in head:  # a data member with an initialiser call
        return n
    return n + 1


def headers(paths):
    for path in paths:
        if os.path.isdir(path):
            yield from sorted(glob.glob(os.path.join(path, '**', '*.h'), recursive=True))
        else:
            yield path


def main(argv):
    over = None
    if len(argv) >= 2 and argv[0] == '--over':
        over, argv = int(argv[1]), argv[2:]
    if not argv:
        sys.exit(__doc__)
    rows = []
    for header in headers(argv):
        with open(header, encoding='utf-8') as file:
            text = strip_comments(file.read())
        for cname, kind, body in classes(text):
            members = count(cname, kind, body)
            if over is None or members > over:
                rows.append((members, cname, header))
    for members, cname, header in sorted(rows, key=lambda row: (-row[0], row[1])):
        print(f'{members:4d} {cname} {header}')


if __name__ == '__main__':
    main(sys.argv[1:])

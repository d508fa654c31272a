#!/usr/bin/perl
# Holds the layer table of docs/developer-notes.md and the build's link lines together.
#
# check-layers.pl TABLE LINKS
#   TABLE  a Markdown file with the layer table: rows "| `tarvex_<name>` | ... | <uses> |", the
#          highest library first; <uses> names the libraries it links, comma-separated ("-" for none)
#   LINKS  what the build links, one line per library, lowest first in the order the build makes
#          them (src/CMakeLists.txt): "<name>: <library> <library> ..." (CMake writes it from each
#          library's LINK_LIBRARIES at configure time)
# Fails, naming each problem, when a library links one in the same row or above it (an upward
# link), or one the build makes after it, when the table and the build disagree on what a library
# uses, or when a library has no row or a row has no library.
use strict;
use warnings;

die "usage: check-layers.pl TABLE LINKS\n" unless @ARGV == 2;
my ($table_file, $links_file) = @ARGV;

# The table's rows in order (highest first) and what each says its library uses.
my (@order, %uses_in_table);
open(my $table, '<', $table_file) or die "$table_file: $!\n";
while (my $line = <$table>) {
    next unless $line =~ /^\|\s*`tarvex_(\w+)`[^|]*\|/;
    my $name = $1;
    my @cells = split /\|/, $line;
    my $uses = $cells[-2] // '';
    $uses =~ s/^\s+|\s+$//g;
    die "$table_file: two rows for $name\n" if exists $uses_in_table{$name};
    push @order, $name;
    $uses_in_table{$name} = { map { $_ => 1 } grep { $_ ne '' && $_ ne '-' } split /\s*,\s*/, $uses };
}
close $table;
die "$table_file: no layer table (rows of the form | `tarvex_<name>` | ... |)\n" unless @order;
my %rank;
@rank{@order} = (0 .. $#order);

# What the build links.
my (%uses_in_build, @built);
open(my $links, '<', $links_file) or die "$links_file: $!\n";
while (my $line = <$links>) {
    next unless $line =~ /^(\w+):(.*)$/;
    my ($name, $deps) = ($1, $2);
    push @built, $name;
    $uses_in_build{$name} = { map { $_ => 1 } grep { $_ ne '' && $_ ne $name } split ' ', $deps };
}
close $links;

my @problems;
my %made_before;
for my $name (@built) {
    for my $dep (sort keys %{ $uses_in_build{$name} }) {
        push @problems, "tarvex_$name links tarvex_$dep, which src/CMakeLists.txt makes after it"
            if exists $uses_in_build{$dep} && !$made_before{$dep};
    }
    $made_before{$name} = 1;
}
for my $name (@built) {
    unless (exists $rank{$name}) {
        push @problems, "tarvex_$name is built but has no row in the layer table";
        next;
    }
    for my $dep (sort keys %{ $uses_in_build{$name} }) {
        if (!exists $rank{$dep}) {
            push @problems, "tarvex_$name links tarvex_$dep, which has no row in the layer table";
        } elsif ($rank{$dep} <= $rank{$name}) {
            push @problems, "upward link: tarvex_$name links tarvex_$dep, which stands at or above it in the layer table";
        }
        push @problems, "tarvex_$name links tarvex_$dep, which its row does not name"
            unless $uses_in_table{$name}{$dep};
    }
    for my $dep (sort keys %{ $uses_in_table{$name} }) {
        push @problems, "the row of tarvex_$name names $dep, which tarvex_$name does not link"
            unless $uses_in_build{$name}{$dep};
    }
}
my %is_built = map { $_ => 1 } @built;
for my $name (@order) {
    push @problems, "the layer table has a row for tarvex_$name, which the build does not make"
        unless $is_built{$name};
}

if (@problems) {
    print STDERR "$_\n" for @problems;
    printf STDERR "%d problem(s): the layer table (%s) and the link lines disagree\n", scalar @problems, $table_file;
    exit 1;
}
printf "%d libraries: the layer table and the link lines agree, every link points down\n", scalar @built;
exit 0;

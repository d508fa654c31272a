#!/usr/bin/perl
# Fails on a capturing lambda written straight inside a co_await expression, such as
#   co_await db.run([id](SqliteDb &d) { ... });
# g++ 12 destroys such a temporary twice (a use-after-free when the lambda holds a QString).
# Name the task first, then await it:
#   auto pending = db.run([id](SqliteDb &d) { ... });
#   co_await std::move(pending);
#
# check-co-await.pl PATH...            checks the .cpp and .h files under each path
# check-co-await.pl --self-test FILE   passes when exactly the lines of FILE that end in the
#                                      comment "// flagged" are reported
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use LintSources qw(source_files read_file blank_out compare_flagged);

# The lines of $file (1-based) where a co_await expression holds a capturing lambda.
sub offending_lines {
    my ($file) = @_;
    my $code = blank_out(read_file($file));
    my @lines;
    while ($code =~ /\bco_await\b/g) {
        my $start = $-[0];
        my $depth = 0;
        my $end = length $code;
        for (my $i = pos($code); $i < length $code; $i++) {
            my $c = substr($code, $i, 1);
            if ($c eq '(' || $c eq '[' || $c eq '{') {
                $depth++;
            } elsif ($c eq ')' || $c eq ']' || $c eq '}') {
                if ($depth == 0) { $end = $i; last }
                $depth--;
            } elsif ($c eq ';' && $depth == 0) {
                $end = $i;
                last;
            }
        }
        my $expr = substr($code, $start, $end - $start);
        # A lambda introducer with something in it, followed by parameters, a body or "mutable".
        if ($expr =~ /\[\s*[^\[\]\s][^\[\]]*\]\s*(?:\(|\{|mutable\b)/) {
            push @lines, 1 + (substr($code, 0, $start) =~ tr/\n//);
        }
    }
    return @lines;
}

if (@ARGV == 2 && $ARGV[0] eq '--self-test') {
    my $file = $ARGV[1];
    my ($same, $found, $wanted) = compare_flagged($file, offending_lines($file));
    if (!$same || $wanted eq '') {
        print "$file: reported lines [$found], marked lines [$wanted]\n";
        exit 1;
    }
    print "$file: the marked lines [$wanted] and no others are reported\n";
    exit 0;
}

die "usage: $0 PATH... | --self-test FILE\n" unless @ARGV;
my $bad = 0;
for my $file (source_files(\@ARGV, 'cpp', 'h')) {
    for my $line (offending_lines($file)) {
        print "$file:$line: capturing lambda inside co_await; name the task first, then co_await std::move(task)\n";
        $bad = 1;
    }
}
exit $bad;

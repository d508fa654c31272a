#!/usr/bin/perl
# Fails on a request signal that nothing receives: a screen's state (or a view) that asks for a
# screen, a sheet or a way back by a signal named "...Requested", and no one listening, leaves
# the user pressing a control that does nothing.
#
# A request signal is declared
#   - in a C++ header, in the `signals:` part of a class: `void nameRequested(...)`, belonging to
#     that class;
#   - in a QML file: `signal nameRequested(...)`, belonging to the component of that file.
# It is received when
#   - C++ connects it: `connect(sender, &Class::nameRequested, ...)` (the signal in the second
#     place, so forwarding it to another signal receives the first one only), or by its name,
#     `connect(sender, SIGNAL(nameRequested(...)), ...)`, which receives it from any sender that
#     has it (a registry that adopts whatever screen it is handed);
#   - QML handles it on an object of its type: `Type { onNameRequested: ... }` (a component's root
#     object is of its own type and of the type it is written on), or in a
#     `Connections { target: <expr>; function onNameRequested(...) }` whose target is of that type.
#     The target's type is the type it is cast to (`loader.item as TimerBarPanel`), else the
#     declared type of the property (or the id) the expression ends in: `page.dashboard` is
#     whatever `property AnalysisDashboardState dashboard` or
#     `Q_PROPERTY(AnalysisDashboardState *dashboard ...)` declares, and each branch of a `?:`
#     counts;
#   - QML connects it by its name on an object it loaded: `item.nameRequested.connect(...)`, which
#     receives it from whatever was loaded.
# A handler for a type that inherits the signal (a C++ base class, a component written on
# another) receives it too. Names only in comments or strings do not count.
#
# check-request-signals.pl PATH...            checks the .h, .cpp and .qml files under each path
# check-request-signals.pl --self-test FILE   FILE holds several files, each after a line
#                                             "=== relative/path"; a line "=== expect A::x B::y"
#                                             names the signals that must be reported, and the
#                                             test passes when exactly those are
use strict;
use warnings;
use File::Basename;
use FindBin;
use lib "$FindBin::Bin/lib";
use LintSources qw(source_files read_file blank_out fixture_files);

# What the files declare and receive.
#   signals:   "Class::name" => "path"
#   bases:     type => { base => 1 }
#   received:  "Type::name" => 1
#   handlers:  list of [ [types], name, path ] (QML handlers, resolved once every property is known)
#   props:     property name => { type => 1 }
sub analyse {
    my (%files) = @_;
    my (%signals, %bases, %received, @handlers, %props);

    # C++: classes, their bases, their request signals, their properties, and the connects.
    for my $path (grep { /\.(?:h|cpp)$/ } sort keys %files) {
        my $code = blank_out($files{$path}, templates => 1);
        while ($code =~ /\bconnect\s*\(\s*[^,;()]*(?:\([^()]*\)[^,;()]*)*,\s*&\s*(\w+)::(\w+Requested)\b/g) {
            $received{"$1::$2"} = 1;
        }
        $received{"*::$1"} = 1 while $code =~ /\bSIGNAL\s*\(\s*(\w+Requested)\s*\(/g;
        while ($code =~ /Q_PROPERTY\s*\(\s*(?:const\s+)?(\w+)\s*\*?\s*(\w+)\s/g) {
            $props{$2}{$1} = 1;
        }
        next unless $path =~ /\.h$/;
        # Walk the class bodies by their braces; `signals:` lasts to the next access label.
        my (@classes, $pending, $in_signals);
        my $depth = 0;
        while ($code =~ /\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(:[^{;]*)?\{|(\{)|(\})|\b(signals|Q_SIGNALS)\s*:|\b(public|private|protected)\b\s*(?:slots\s*)?:|\bvoid\s+(\w+Requested)\s*\(/g) {
            if (defined $1) {
                my ($name, $inherits) = ($1, $2 // '');
                $depth++;
                push @classes, [$name, $depth];
                $in_signals = 0;
                $bases{$name}{$_} = 1 for $inherits =~ /\b(?:public|protected|private)\s+(?:\w+::)*(\w+)/g;
            } elsif (defined $3) {
                $depth++;
            } elsif (defined $4) {
                if (@classes && $classes[-1][1] == $depth) {
                    pop @classes;
                    $in_signals = 0;
                }
                $depth--;
            } elsif (defined $5) {
                $in_signals = 1 if @classes && $classes[-1][1] == $depth;
            } elsif (defined $6) {
                $in_signals = 0 if @classes && $classes[-1][1] == $depth;
            } elsif (defined $7) {
                $signals{"$classes[-1][0]::$7"} = $path if $in_signals && @classes && $classes[-1][1] == $depth;
            }
        }
    }

    # QML: each file's objects by their braces, its ids, properties, signals and handlers.
    for my $path (grep { /\.qml$/ } sort keys %files) {
        my $component = basename($path, '.qml');
        my $code = blank_out($files{$path}, templates => 1);
        while ($code =~ /\bproperty\s+(?:list\s*<\s*)?([\w.]+)\s*>?\s+(\w+)/g) {
            my ($type, $name) = ($1, $2);
            $type =~ s/.*\.//;
            $props{$name}{$type} = 1;
        }
        $signals{"${component}::$1"} = $path while $code =~ /\bsignal\s+(\w+Requested)\b/g;
        $received{"*::$1"} = 1 while $code =~ /\.(\w+Requested)\s*\.\s*connect\s*\(/g;

        # The stack of open braces: an object ([types], its ids and Connections targets) or a block.
        my (@stack, %ids, @connections);
        my $root_seen = 0;
        while ($code =~ /(?<![\w.])([A-Z][\w.]*)\s*\{|(\{)|(\})|\bid\s*:\s*(\w+)|\btarget\s*:\s*([^\n;]+)|\bon(\w+Requested)\s*:|\bfunction\s+on(\w+Requested)\s*\(/g) {
            if (defined $1) {
                (my $type = $1) =~ s/.*\.//;
                my @types = ($type);
                if (!$root_seen) {
                    $root_seen = 1;
                    push @types, $component;
                    $bases{$component}{$type} = 1;
                }
                push @stack, { types => \@types, object => 1 };
            } elsif (defined $2) {
                push @stack, { object => 0 };
            } elsif (defined $3) {
                pop @stack;
            } elsif (defined $4) {
                my ($object) = grep { $_->{object} } reverse @stack;
                $ids{$4} = $object->{types}[0] if $object && $stack[-1] == $object;
            } elsif (defined $5) {
                $stack[-1]{target} = $5 if @stack && $stack[-1]{object};
            } elsif (defined $6 || defined $7) {
                my $name = lcfirst($6 // $7);
                my $object = $stack[-1];
                # A function handler sits in a Connections, directly or in its block.
                ($object) = grep { $_->{object} } reverse @stack if defined $7;
                next unless $object && $object->{object};
                if ($object->{types}[0] eq 'Connections') {
                    push @connections, [$object, $name];
                } else {
                    push @handlers, [$object->{types}, $name, $path];
                }
            }
        }
        for my $connection (@connections) {
            my ($object, $name) = @$connection;
            my $target = $object->{target} // '';
            my @types;
            for my $branch (split /[?:]|\|\||&&/, $target) {
                if ($branch =~ /\bas\s+([\w.]+)\s*$/) {
                    (my $type = $1) =~ s/.*\.//;
                    push @types, $type;
                    next;
                }
                next unless $branch =~ /([A-Za-z_][\w.]*)\s*$/;
                my @chain = split /\./, $1;
                next if $chain[-1] =~ /^(?:null|undefined)$/;
                if (@chain == 1 && exists $ids{$chain[0]}) {
                    push @types, $ids{$chain[0]};
                } else {
                    push @types, "prop:$chain[-1]";
                }
            }
            push @handlers, [\@types, $name, $path];
        }
    }

    # The handlers' types, with every property's declared types.
    for my $handler (@handlers) {
        my ($types, $name) = @$handler;
        for my $type (@$types) {
            if ($type =~ /^prop:(\w+)$/) {
                $received{"${_}::$name"} = 1 for keys %{$props{$1} // {}};
            } else {
                $received{"${type}::$name"} = 1;
            }
        }
    }
    return (\%signals, \%bases, \%received);
}

# The request signals that nothing receives, as "Class::name".
sub unreceived {
    my (%files) = @_;
    my ($signals, $bases, $received) = analyse(%files);
    # A type receives what a type inheriting from it receives.
    my %derived;
    for my $type (keys %$bases) {
        $derived{$_}{$type} = 1 for keys %{$bases->{$type}};
    }
    my @missing;
    for my $signal (sort keys %$signals) {
        my ($class, $name) = split /::/, $signal;
        next if $received->{"*::$name"};
        my @queue = ($class);
        my %seen;
        my $found = 0;
        while (defined(my $type = shift @queue)) {
            next if $seen{$type}++;
            if ($received->{"${type}::$name"}) {
                $found = 1;
                last;
            }
            push @queue, keys %{$derived{$type} // {}};
        }
        push @missing, $signal unless $found;
    }
    return (\@missing, $signals);
}

if (@ARGV == 2 && $ARGV[0] eq '--self-test') {
    my (%files, @expected);
    for my $fixture (fixture_files($ARGV[1])) {
        my ($header, $text) = @$fixture;
        if ($header =~ m{^expect\b(.*)$}) {
            push @expected, split ' ', $1;
        } elsif ($header =~ m{^(\S+)}) {
            $files{$1} = $text;
        }
    }
    my ($missing, $signals) = unreceived(%files);
    my $found = join(' ', @$missing);
    my $wanted = join(' ', sort @expected);
    if ($found ne $wanted) {
        print "self-test: reported [$found], expected [$wanted]\n";
        exit 1;
    }
    print "self-test: of " . scalar(keys %$signals) . " request signals the " . scalar(@expected)
        . " that nothing receives are reported, and nothing else\n";
    exit 0;
}

die "usage: check-request-signals.pl PATH... | --self-test FILE\n" unless @ARGV;
my %files;
$files{$_} = read_file($_) for source_files(\@ARGV, 'qml', 'cpp', 'h');
my ($missing, $signals) = unreceived(%files);
for my $signal (@$missing) {
    print "$signals->{$signal}: $signal is received by nothing (no connect in C++, no handler in QML)\n";
}
if (@$missing) {
    print scalar(@$missing) . " request signal(s) that nothing receives\n";
    exit 1;
}
print "every one of " . scalar(keys %$signals) . " request signals is received\n";
exit 0;

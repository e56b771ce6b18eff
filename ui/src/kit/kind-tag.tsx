import { Badge } from "@/kit/badge";
import { cn } from "@/kit/cn";
import { kindOf } from "@/kit/labels";

export function KindTag({ kind, className }: { kind?: string | null; className?: string }) {
  const word = kindOf(kind);
  return (
    <Badge variant="outline" data-kind={word} className={cn("kind-tag", className)}>
      {word.toUpperCase()}
    </Badge>
  );
}

import { useSessionMarker } from '@/features/auth';
import { WidgetPage as Widget } from '@/features/widget';

export default function WidgetPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <Widget route="/widget" />
    </div>
  );
}

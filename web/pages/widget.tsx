import { useSessionMarker } from '@/features/auth/lib/useSessionMarker';
import { WidgetPage as Widget } from '@/features/widget/components/WidgetPage';

export default function WidgetPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <Widget route="/widget" />
    </div>
  );
}
